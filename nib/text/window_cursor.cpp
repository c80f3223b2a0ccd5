// The cursor within and between lines: columns with tabs, the goal column,
// horizontal scrolling, line moves and word moves.
#include <algorithm>

#include "nib/text/char_class.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

namespace {

constexpr int kDefaultScrollStep = 16;

int scroll_step() { return settings.hscroll_step > 0 ? settings.hscroll_step : kDefaultScrollStep; }

}  // namespace

void mark_all_rows() { redraw_rows(REDRAW_MARK, top_row(), bottom_row()); }

void scroll_horizontally() {
  EditBuffer& b = current_buffer;
  const int step = scroll_step();
  int shift = 0;
  if (b.cursor_col < 0) {
    shift = -std::min((-b.cursor_col / step + 1) * step, static_cast<int>(b.left_col));
  } else if (b.cursor_col > right_col()) {
    shift = ((b.cursor_col - right_col() - 1) / step + 1) * step;
  }
  if (shift == 0) return;
  b.cursor_col -= shift;
  b.left_col += shift;
  redraw_cursor_line();
  build_ruler();
  mark_all_rows();
}

int cursor_right() {
  EditBuffer& b = current_buffer;
  const char c = *b.cursor.ptr;
  if (c == '\n' || c == '\0') return 0;
  pos_step(b.cursor, 1);
  ++b.cursor_offset;
  b.cursor_col = c == '\t' ? tab_end(text_col()) - b.left_col : b.cursor_col + 1;
  if (b.cursor_col > right_col()) scroll_horizontally();
  text_state.goal_col = text_col();
  return 1;
}

int cursor_left() {
  EditBuffer& b = current_buffer;
  if (text_col() == 0) return 0;
  pos_step(b.cursor, -1);
  --b.cursor_offset;
  --b.cursor_col;
  text_state.goal_col = text_col();
  // A tab starts further left than one column back: find its start.
  if (*b.cursor.ptr == '\t' || b.cursor_col < 0) {
    cursor_to_goal();
    text_state.goal_col = text_col();
  }
  return 1;
}

void cursor_to_goal() {
  EditBuffer& b = current_buffer;
  if (settings.keep_column) text_state.goal_col = text_col();
  b.cursor_offset -= pos_line_start(b.cursor);
  int col = 0;
  for (;;) {
    const char c = *b.cursor.ptr;
    if (c == '\n' || c == '\0') break;
    const int end = c == '\t' ? tab_end(col) : col + 1;
    if (end > text_state.goal_col) break;
    pos_step(b.cursor, 1);
    ++b.cursor_offset;
    col = end;
  }
  b.cursor_col = col - b.left_col;
  scroll_horizontally();
}

void cursor_home_col() {
  EditBuffer& b = current_buffer;
  b.cursor_col = 0;
  text_state.goal_col = 0;
  if (b.left_col == 0) return;
  b.left_col = 0;
  build_ruler();
  mark_all_rows();
}

int cursor_down() {
  EditBuffer& b = current_buffer;
  if (b.cursor_row >= bottom_row()) scroll_forward(1);
  TextPos next = b.cursor;
  const std::int32_t passed = pos_next_line(next);
  if (at_text_end(next)) return 0;  // no line below (or only the empty one after a final newline)
  b.cursor = next;
  b.cursor_offset += passed;
  ++b.cursor_row;
  cursor_to_goal();
  return 1;
}

int cursor_up() {
  EditBuffer& b = current_buffer;
  if (b.cursor_row <= top_row()) {
    scroll_back(1);
    if (b.cursor_row <= top_row()) return 0;  // the start of the text
  }
  b.cursor_offset -= pos_line_start(b.cursor) + 1;
  pos_step(b.cursor, -1);  // onto the '\n' that ends the line above
  --b.cursor_row;
  cursor_to_goal();
  return 1;
}

int word_left() {
  EditBuffer& b = current_buffer;
  if (!cursor_left()) return 0;
  // Phase 1: blanks, then a run of symbols ending at a blank.
  bool in_symbols = false;
  while (!is_word_char(*b.cursor.ptr)) {
    const bool blank = is_blank(*b.cursor.ptr);
    if (in_symbols && blank) {
      cursor_right();  // onto the first character of the run
      return 1;
    }
    in_symbols = in_symbols || !blank;
    if (!cursor_left()) return 1;
  }
  // Phase 2: back to the first character of the word.
  while (cursor_left()) {
    if (!is_word_char(*b.cursor.ptr)) {
      cursor_right();
      break;
    }
  }
  return 1;
}

int word_right() {
  EditBuffer& b = current_buffer;
  const std::int32_t from = b.cursor_offset;
  while (is_word_char(*b.cursor.ptr) && cursor_right()) {
  }
  bool passed_blank = false;
  for (;;) {
    const char c = *b.cursor.ptr;
    if (is_word_char(c) || (passed_blank && !is_blank(c))) break;
    passed_blank = passed_blank || is_blank(c);
    if (!cursor_right()) break;  // the line end or the text end
  }
  return b.cursor_offset != from ? 1 : 0;
}

}  // namespace nib
