// STAND-IN: see marks.h.
#include "nib/commands/marks.h"

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/text/window.h"

namespace nib {
namespace {

int mark_block(int mark) {
  current_buffer.marks[static_cast<std::size_t>(mark)] = current_buffer.cursor_offset;
  redraw_window();
  return 1;
}

// Mark n (1-9) of a command code counted from the one before mark 1, or 0.
int mark_of(int code, int before_first) {
  const int n = code - before_first;
  return n >= MARK_FIRST_NUMBERED && n <= MARK_LAST_NUMBERED ? n : 0;
}

}  // namespace

int block_start_here() { return mark_block(MARK_BLOCK_START); }
int block_end_here() { return mark_block(MARK_BLOCK_END); }

int place_mark(int code) {
  const int n = mark_of(code, CMD_MARK_PLACE);
  if (n == 0) return 0;
  current_buffer.marks[static_cast<std::size_t>(n)] = current_buffer.cursor_offset;
  return 1;
}

int goto_mark(int code) {
  const int n = mark_of(code, CMD_MARK_GOTO);
  if (n == 0) return 0;
  goto_offset(current_buffer.marks[static_cast<std::size_t>(n)]);
  return 1;
}

}  // namespace nib
