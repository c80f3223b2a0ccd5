// Typing: characters in insert and overtype mode, word wrap at the right
// margin, indenting to the left margin, and Enter's move to the next line.
#include <array>
#include <string>

#include "nib/base/settings.h"
#include "nib/screen/display.h"
#include "nib/text/char_class.h"
#include "nib/text/editing.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {
namespace {

bool wrap_active() { return settings.right_margin > settings.left_margin; }

char under_cursor() { return *current_buffer.cursor.ptr; }

// The cursor to the start of its line and down onto the next line's start.
// 1, or 0 when there is no next line (the cursor stays at the line start).
int to_next_line_start() {
  line_start();
  return cursor_down();
}

// The character before the cursor on its line is a blank (or there is none).
bool blank_before_cursor() {
  if (text_col() == 0) return true;
  TextPos p = current_buffer.cursor;
  pos_step(p, -1);
  return is_blank(*p.ptr);
}

// The line broken at the cursor and the cursor on the new line's start,
// indented to the left margin.
void break_line_here() {
  insert_newline_here('\n');
  to_next_line_start();
  indent_to_margin();
}

}  // namespace

bool over_text() { return settings.overtype != 0 && under_cursor() != '\n' && under_cursor() != '\0'; }

int enter_next_line() {
  if (to_next_line_start()) return 1;
  TextPos next = current_buffer.cursor;
  pos_rest_of_line(next);
  if (*next.ptr != '\n') return 0;  // the last line has no newline
  pos_step(next, 1);
  if (current_buffer.cursor_row == bottom_row()) scroll_forward(1);
  goto_pos(next, 1);
  return 1;
}

void insert_newline_here(int ch) {
  const char c = static_cast<char>(ch);
  insert_or_report(&c, 1);
  clear_row_from_cursor();
  redraw_rows(REDRAW_MARK, current_buffer.cursor_row, bottom_row());
}

void append_blanks(std::string& out, std::int32_t col, std::int32_t columns, bool tabs) {
  // Wider than the scratch line holds: in parts of that many columns.
  while (columns > kBlanksAtOnce) {
    append_blanks(out, col, kBlanksAtOnce, tabs);
    col += kBlanksAtOnce;
    columns -= kBlanksAtOnce;
  }
  if (columns <= 0) return;
  const int width = tab_width();
  const std::int32_t to_stop = (col / width + 1) * width - col;
  if (tabs && columns >= to_stop) {
    out += '\t';
    columns -= to_stop;
    out.append(static_cast<std::size_t>(columns / width), '\t');
    columns %= width;
  }
  out.append(static_cast<std::size_t>(columns), ' ');
}

void insert_blanks(std::int32_t columns, bool tabs) {
  std::string blanks;
  append_blanks(blanks, text_col(), columns, tabs);
  if (blanks.empty()) return;
  const std::int32_t before = current_buffer.length;
  insert_or_report(blanks.data(), static_cast<std::int32_t>(blanks.size()));
  redraw_cursor_line();
  for (std::int32_t n = current_buffer.length - before; n > 0 && cursor_right(); --n) {
  }
}

void indent_to_margin() { insert_blanks(settings.left_margin, true); }

void insert_wrapped(int ch) {
  EditBuffer& b = current_buffer;
  if (wrap_active() && text_col() >= settings.right_margin) {
    // A final newline first, so that there is a line to move down to.
    if (under_cursor() == '\0') insert_newline_here('\n');
    if (is_blank(static_cast<char>(ch))) {
      break_line_here();
      return;  // the blank only broke the line
    }
    // MARK_MOVE follows the typing position while the line break and the
    // indentation go in before it (one past it, so that a break at the
    // cursor itself moves it too).
    b.marks[MARK_MOVE] = b.cursor_offset + 1;
    if (!blank_before_cursor()) word_left();
    if (text_col() != 0) break_line_here();  // a word from column 0 stays whole
    goto_offset(b.marks[MARK_MOVE] - 1);
  }
  const char c = static_cast<char>(ch);
  insert_or_report(&c, 1);
  redraw_cursor_line();
  cursor_right();
}

void type_char(int ch) {
  EditBuffer& b = current_buffer;
  if (!over_text()) {
    insert_wrapped(ch);
    return;
  }
  // Neither character is a newline, so the chunk's line count stays right.
  const char replaced = under_cursor();
  *b.cursor.ptr = static_cast<char>(ch);
  b.modified = 1;
  move_cursor(b.cursor_col, b.cursor_row);
  if (replaced == '\t') {
    redraw_cursor_line();  // the columns after a tab move
  } else {
    draw_char_here(ch);
  }
  cursor_right();
}

}  // namespace nib
