// STAND-IN: see range_standin.h.
#include "nib/files/range_standin.h"

#include <string>

#include "nib/files/edit_buffer.h"
#include "nib/files/standin_log.h"
#include "nib/text/window.h"

namespace nib {

namespace {
std::int32_t next_start = 0;
std::int32_t next_length = 0;
}  // namespace

void range_standin_answer(std::int32_t start, std::int32_t length) {
  next_start = start;
  next_length = length;
}

std::int32_t choose_range(int item, int, int) {
  standin_note("range " + std::to_string(item));
  EditBuffer& b = current_buffer;
  // Set before the cancel check, so a cancelled call changes this mark too, though the cursor
  // stays.
  b.marks[MARK_RETURN] = b.cursor_offset;
  const std::int32_t length = next_length;
  // Each scripted length serves one call: without a new script the next call returns 0, a cancel.
  next_length = 0;
  if (length <= 0) return length;
  TextPos p = b.cursor;
  goto_pos(p, pos_seek(p, b.cursor_offset, next_start));
  return length;
}

}  // namespace nib
