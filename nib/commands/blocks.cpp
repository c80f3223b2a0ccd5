#include "nib/commands/blocks.h"

#include <algorithm>
#include <cstdlib>

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/commands/choose_range.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/message.h"
#include "nib/text/text_state.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"

namespace nib {

namespace {

std::int32_t& mark(int slot) { return current_buffer.marks[static_cast<std::size_t>(slot)]; }

// The cursor to offset x, the end of the text included: goto_offset stops
// on the last character, and text put in there would land in front of it.
void cursor_to(std::int32_t x) {
  EditBuffer& b = current_buffer;
  if (x < b.length) {
    goto_offset(x);
    return;
  }
  TextPos p = b.cursor;
  const std::int32_t lines = pos_seek(p, b.cursor_offset, b.length);
  goto_pos(p, lines);
}

// After text was put in at the cursor: its line drawn, and the rows below
// marked when the text ran past that line.
void redraw_inserted(std::int32_t n) {
  if (redraw_cursor_line() <= n) redraw_rows(REDRAW_MARK, current_buffer.cursor_row + 1, settings.screen_last_row);
}

// True when n characters fit into the block buffer; else message 22, false.
bool fits_block(std::int32_t n) {
  if (n <= kBlockMax) return true;
  show_error(MSG_BLOCK_TOO_BIG);
  return false;
}

// Cuts n characters at the cursor into the block buffer, and marks the
// rows from the cursor's down for redraw. 1 when something was cut; 0 for
// nothing to cut, or after message 22.
int cut_to_block(std::int32_t n) {
  if (!fits_block(n)) return 0;
  n = std::min(n, current_buffer.length - current_buffer.cursor_offset);
  if (n <= 0) return 0;
  commands_state.block_length = n;
  text_delete(n, text_state.block_text);
  redraw_rows(REDRAW_MARK, current_buffer.cursor_row, settings.screen_last_row);
  return 1;
}

// Puts the block buffer in at MARK_MOVE; the block then covers what went
// in (all of it unless memory ran out) and the cursor stands at its start.
void insert_as_block() {
  EditBuffer& b = current_buffer;
  cursor_to(mark(MARK_MOVE));
  const std::int32_t before = b.length;
  insert_or_report(text_state.block_text, commands_state.block_length);
  mark(MARK_BLOCK_START) = b.cursor_offset;
  mark(MARK_BLOCK_END) = b.cursor_offset + (b.length - before);
  redraw_inserted(commands_state.block_length);
}

// The block's length, or 0 after message 21 for an empty or reversed one.
std::int32_t block_size() {
  const std::int32_t n = mark(MARK_BLOCK_END) - mark(MARK_BLOCK_START);
  if (n > 0) return n;
  show_error(MSG_BLOCK_REVERSED);
  return 0;
}

int set_block_end(int slot) {
  const bool shown = settings.show_block != 0;
  if (shown) set_highlight(false);
  mark(slot) = current_buffer.cursor_offset;
  if (shown) set_highlight(true);
  return 1;
}

// Move and delete: the block cut into the block buffer, from the block
// start, MARK_MOVE keeping the cursor's place through the cut. 1 when cut.
int cut_block() {
  const std::int32_t n = block_size();
  if (n == 0) return 0;
  mark(MARK_MOVE) = current_buffer.cursor_offset;
  goto_offset(mark(MARK_BLOCK_START));
  return cut_to_block(n);
}

}  // namespace

void set_highlight(bool on) {
  settings.show_block = 1;
  const int state = block_highlight_state(pos_offset(current_buffer.top));
  settings.show_block = on ? 1 : 0;
  if (state == 2 && !on) set_attribute(colour(COL_TEXT));
  if (state != 0) redraw_window();
}

int block_start_here() { return set_block_end(MARK_BLOCK_START); }
int block_end_here() { return set_block_end(MARK_BLOCK_END); }

int toggle_highlight() {
  set_highlight(settings.show_block == 0);
  return 1;
}

int move_block() {
  if (cut_block()) insert_as_block();
  return 1;
}

int delete_block() {
  if (cut_block()) cursor_to(mark(MARK_MOVE));
  return 1;
}

int copy_block() {
  const std::int32_t n = block_size();
  if (n == 0) return 1;
  // Where the copy goes: a cursor inside the block, or at either end of
  // it, puts it in front of the block.
  const std::int32_t start = mark(MARK_BLOCK_START);
  const std::int32_t at = current_buffer.cursor_offset;
  mark(MARK_MOVE) = at >= start && at <= mark(MARK_BLOCK_END) ? start : at;
  goto_offset(start);
  if (!fits_block(n)) return 1;
  commands_state.block_length = text_copy(n, text_state.block_text);
  // The block leaves these rows: they are drawn again without it.
  redraw_rows(REDRAW_MARK, current_buffer.cursor_row, settings.screen_last_row);
  insert_as_block();
  return 1;
}

int cut_to_tag() {
  EditBuffer& b = current_buffer;
  // Refused before anything moves: the cursor and the TAG stay as they are.
  if (!fits_block(std::abs(mark(MARK_TAG) - b.cursor_offset))) return 1;
  if (mark(MARK_TAG) < b.cursor_offset) {
    const std::int32_t was = b.cursor_offset;
    goto_offset(mark(MARK_TAG));
    mark(MARK_TAG) = was;
  }
  cut_to_block(mark(MARK_TAG) - b.cursor_offset);
  return 1;
}

int block_insert_command(int) {
  if (commands_state.block_length == 0) return 1;
  // What fitted stays in when memory runs out, and is drawn like the rest.
  insert_or_report(text_state.block_text, commands_state.block_length);
  redraw_inserted(commands_state.block_length);
  return 1;
}

int yank_command(int) {
  const std::int32_t n = choose_range(RANGE_TAG, 0, 1);
  if (n > 0 && fits_block(n)) commands_state.block_length = text_copy(n, text_state.block_text);
  back_to_return_mark();
  return n > 0 ? 1 : static_cast<int>(n);
}

}  // namespace nib
