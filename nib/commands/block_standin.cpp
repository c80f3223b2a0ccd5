// STAND-IN: see block_standin.h.
#include "nib/commands/block_standin.h"

#include "nib/files/edit_buffer.h"
#include "nib/text/window.h"

namespace nib {
namespace {

// The mark must be stored before the redraw, so that the window is drawn from its new offset; the
// other end stays put.
int mark_block(int mark) {
  current_buffer.marks[static_cast<std::size_t>(mark)] = current_buffer.cursor_offset;
  redraw_window();
  return 1;
}

}  // namespace

int block_start_here() { return mark_block(MARK_BLOCK_START); }
int block_end_here() { return mark_block(MARK_BLOCK_END); }

}  // namespace nib
