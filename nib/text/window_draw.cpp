// Drawing the text window: the lazy redraw of pending rows, one line with
// tabs and block highlighting, and the tab ruler.
#include <algorithm>
#include <array>

#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/status_line.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

namespace {

std::int32_t block_start() { return current_buffer.marks[MARK_BLOCK_START]; }
std::int32_t block_end() { return current_buffer.marks[MARK_BLOCK_END]; }
bool block_shown() { return settings.show_block && block_start() < block_end(); }

// One character at the logical cursor. put_char takes 8 and 13 as cursor
// moves, so those (a ^H or ^M in the text) are stored as cells directly.
void draw_cell(int ch) {
  ch &= 0xFF;
  if (ch != 8 && ch != 10 && ch != 13) {
    put_char(ch);
    return;
  }
  const std::uint16_t cell = static_cast<std::uint16_t>(display.attribute << 8 | ch);
  const int row = display.cur_row, col = display.cur_col;
  restore_box(&cell, row, col, row, col);
  if (col < right_col()) move_cursor(col + 1, row);
}

// The offset of `p`, the start of the line on window row `row`, counted
// from the cursor's over the rows between them (the window holds both), so
// that a redraw far into a long text does not walk the chunks from its
// start; from the start only when the rows disagree.
std::int32_t row_offset(TextPos p, int row) {
  const EditBuffer& b = current_buffer;
  if (b.cursor_row < top_row() || b.cursor_row > bottom_row()) return pos_offset(p);
  TextPos q = b.cursor;
  std::int32_t x = b.cursor_offset - pos_line_start(q);
  for (int r = b.cursor_row; r < row && !at_text_end(q); ++r) x += pos_next_line(q);
  for (int r = b.cursor_row; r > row && !at_text_start(q); --r) {
    pos_step(q, -1);
    x -= 1 + pos_line_start(q);
  }
  return q.chunk == p.chunk && q.ptr == p.ptr ? x : pos_offset(p);
}

// The start of the text line shown on screen row `row`, and its offset when
// the marked block is highlighted (0 otherwise: nothing needs it).
TextPos row_start(int row, std::int32_t* offset) {
  TextPos p = current_buffer.top;
  for (int r = top_row(); r < row && !at_text_end(p); ++r) pos_next_line(p);
  *offset = block_shown() ? row_offset(p, row) : 0;
  return p;
}

// The attribute the character at the cursor is drawn in: COL_BLOCK inside
// a highlighted block, else COL_TEXT.
int cursor_attribute() {
  const std::int32_t at = current_buffer.cursor_offset;
  const bool inside = settings.show_block && block_start() <= at && at < block_end();
  return colour(inside ? COL_BLOCK : COL_TEXT);
}

bool rows_left() { return text_state.redraw_first != 0 && text_state.redraw_first <= text_state.redraw_last; }

// A message stands on message_row over the text: the row under it is drawn
// with the message's save area given back first, and the message is marked
// for drawing again (over the new text, which it then saves), so that it
// stays visible and clearing it shows the text as it is now.
bool message_over(int row) { return row == screen.message_row && line_text[LINE_MESSAGE][0] != '\0'; }

}  // namespace

int text_rows_pending() { return rows_left() ? 1 : 0; }

void redraw_rows(int mode, int first, int last) {
  if (mode == REDRAW_ADD || mode == REDRAW_MARK) {
    first = std::max(first, top_row());
    if (last > text_state.redraw_last) text_state.redraw_last = last;
    if (text_state.redraw_first == 0 || first < text_state.redraw_first) text_state.redraw_first = first;
  }
  if (text_state.redraw_first != 0 && text_state.redraw_first < top_row()) text_state.redraw_first = top_row();
  if (text_state.redraw_last > bottom_row()) text_state.redraw_last = bottom_row();
  if (mode == REDRAW_MARK) return;
  if (text_state.drawing) {
    text_state.draw_restart = true;
    return;
  }
  const bool cursor_was_shown = display.cursor_shown;
  hide_cursor();
  text_state.drawing = true;
  text_state.draw_restart = true;
  TextPos line{};
  std::int32_t offset = 0;
  for (int drawn = 0; rows_left(); ++drawn) {
    if (drawn >= settings.redraw_chunk && mode != REDRAW_FINISH && screen.pending_key != 0) break;
    if (text_state.draw_restart) {
      line = row_start(text_state.redraw_first, &offset);
      text_state.draw_restart = false;
    }
    const bool under_message = message_over(text_state.redraw_first);
    if (under_message) restore_message_row();
    move_cursor(0, text_state.redraw_first);
    offset += draw_line(line, -current_buffer.left_col, offset);
    if (under_message) touch_line(LINE_MESSAGE);
    if (!text_state.draw_restart) ++text_state.redraw_first;  // a moved window draws this row again
  }
  text_state.drawing = false;
  const bool finished = !rows_left();
  if (finished) text_state.redraw_first = text_state.redraw_last = 0;
  move_cursor(current_buffer.cursor_col, current_buffer.cursor_row);
  if (cursor_was_shown) show_cursor();
  if (finished) update_status();
}

void redraw_window() { redraw_rows(REDRAW_ADD, top_row(), bottom_row()); }

void draw_pending_rows() { redraw_rows(REDRAW_PENDING, 0, 0); }

int block_highlight_state(std::int32_t x) {
  if (!block_shown() || x > block_end()) return 0;
  const std::int32_t window_chars = static_cast<std::int32_t>(right_col() + 1) * (bottom_row() - top_row());
  if (block_start() - x > window_chars) return 0;
  if (x <= block_start()) return 1;
  set_attribute(colour(COL_BLOCK));
  return 2;
}

std::int32_t draw_line(TextPos& p, int col, std::int32_t x) {
  const int left = current_buffer.left_col;
  set_attribute(colour(COL_TEXT));
  int state = block_highlight_state(x);
  move_cursor(std::max(col, 0), display.cur_row);
  ++text_state.draw_counts.rows;
  text_state.draw_counts.cells += static_cast<std::uint64_t>(right_col() + 1 - std::max(col, 0));
  std::int32_t passed = 0;
  for (;;) {
    if (col > right_col()) {
      passed += pos_next_line(p);
      break;
    }
    const char c = *p.ptr;
    const std::int32_t at = x + passed;  // this character's offset
    if (c != '\0') {
      pos_step(p, 1);
      ++passed;
    }
    if (state == 1 && at == block_start()) {
      set_attribute(colour(COL_BLOCK));
      state = 2;
    }
    if (state == 2 && at == block_end()) {
      set_attribute(colour(COL_TEXT));
      state = 0;
    }
    if (c == '\n' || c == '\0') {
      if (col >= 0) draw_cell(c == '\n' ? settings.eol_char : settings.eot_char);
      if (col < right_col()) clear_to_eol();  // put_char stays on the last column: that cell is done
      break;
    }
    if (c == '\t') {
      const int end = tab_end(col + left) - left;
      for (int first = col; col < end && col <= right_col(); ++col) {
        if (col >= 0) draw_cell(col == first ? settings.tab_char : ' ');
      }
      col = end;
    } else {
      if (col >= 0) draw_cell(static_cast<unsigned char>(c));
      ++col;
    }
  }
  if (state == 2) set_attribute(colour(COL_TEXT));
  if (screen.pending_key == 0) screen.pending_key = poll_typed_key();
  return passed;
}

std::int32_t redraw_cursor_line() {
  const EditBuffer& b = current_buffer;
  move_cursor(b.cursor_col, b.cursor_row);
  hide_cursor();
  TextPos p = b.cursor;
  return draw_line(p, b.cursor_col, b.cursor_offset);
}

void draw_char_here(int ch) {
  set_attribute(cursor_attribute());
  draw_cell(ch);
  set_attribute(colour(COL_TEXT));
}

void clear_row_from_cursor() {
  move_cursor(current_buffer.cursor_col, current_buffer.cursor_row);
  set_attribute(cursor_attribute());
  clear_to_eol();
  draw_char_here(settings.eol_char);
}

void build_ruler() {
  std::array<char, kRulerWidth + 1> text{};
  for (int c = 0; c < kRulerWidth; ++c) {
    const bool stop = (c + current_buffer.left_col) % tab_width() == 0;
    text[c] = static_cast<char>(stop ? settings.tab_char : settings.ruler_char);
  }
  set_line_text(LINE_RULER, text.data());
  touch_line(LINE_RULER);
}

}  // namespace nib
