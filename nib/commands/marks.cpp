/*
 * Keeps positions in the current buffer's marks array, where the tag and the block ends are slots
 * beside the numbered marks, so one jump helper serves several commands.
 */
#include "nib/commands/marks.h"

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/text/window.h"

namespace nib {
namespace {

std::int32_t& mark(int slot) { return current_buffer.marks[static_cast<std::size_t>(slot)]; }

// Mark n (1-9) of a command code counted from the one before mark 1, or 0.
int mark_of(int code, int before_first) {
  // The code right after before_first gives 1; before_first itself gives 0, on which both callers
  // do nothing.
  const int n = code - before_first;
  return n >= MARK_FIRST_NUMBERED && n <= MARK_LAST_NUMBERED ? n : 0;
}

int go_to(int slot) {
  goto_offset(mark(slot));
  return 1;
}

}  // namespace

int place_mark(int code) {
  const int n = mark_of(code, CMD_MARK_PLACE);
  if (n == 0) return 0;
  mark(n) = current_buffer.cursor_offset;
  return 1;
}

int goto_mark(int code) {
  const int n = mark_of(code, CMD_MARK_GOTO);
  return n == 0 ? 0 : go_to(n);
}

int place_tag() {
  mark(MARK_TAG) = current_buffer.cursor_offset;
  return 1;
}

int swap_tag() {
  // Read before the slot is overwritten, since the jump needs the old tag.
  const std::int32_t tag = mark(MARK_TAG);
  mark(MARK_TAG) = current_buffer.cursor_offset;
  goto_offset(tag);
  return 1;
}

int goto_block_start() { return go_to(MARK_BLOCK_START); }
int goto_block_end() { return go_to(MARK_BLOCK_END); }

}  // namespace nib
