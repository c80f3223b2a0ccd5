/*
 * Works out from the plain text what the window should show and where its cursor should be, then
 * compares that with the buffer's window fields and the screen cells. A test calls show to load
 * and draw a text, acts on it, and asks the two violation functions for the first mismatch. Rows
 * still waiting to be drawn need finish_drawing before the cells are compared. screen_violation
 * takes top_line and left_col as given, while window_violation checks top_line against the text.
 */
#include "window_check.h"

#include <algorithm>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"
#include "store_check.h"

namespace nib::test {

namespace {

int tab() { return settings.tab_width; }

// The line as the window lays it out from text column 0, with its ending's
// display character.
std::string laid_out(const std::string& line, bool ends_in_newline) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      // A tab takes at least one cell: its display character, then blanks up to the next multiple
      // of the tab width. At width 8, "ab\tc" has the tab character in column 2, blanks in 3 to 7
      // and c in 8.
      out += static_cast<char>(settings.tab_char);
      while (out.size() % static_cast<std::size_t>(tab()) != 0) out += ' ';
    } else {
      out += c;
    }
  }
  out += static_cast<char>(ends_in_newline ? settings.eol_char : settings.eot_char);
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  // Starting with one empty line gives one more entry than there are newlines: "a\n" yields "a"
  // and "".
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

int column_of(const std::string& text, std::size_t offset) {
  std::size_t start = offset;
  while (start > 0 && text[start - 1] != '\n') --start;
  int col = 0;
  // Has to agree with laid_out on tabs: at width 8, a tab in column 3 leads to 8 and one in column
  // 8 to 16.
  for (std::size_t i = start; i < offset; ++i) col = text[i] == '\t' ? (col / tab() + 1) * tab() : col + 1;
  return col;
}

std::int32_t newlines_before(const std::string& text, std::size_t offset) {
  return static_cast<std::int32_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

}  // namespace

void WindowTest::SetUp() {
  settings = kDefaultSettings;
  reset_editor_state();
  headless_reset();
  video_use(&headless_video);
  // If this fails, the test body is skipped but TearDown still runs.
  ASSERT_EQ(display_open(), 1);
  init_reserved_rows();
}

void WindowTest::TearDown() {
  store_release();
  display_close();
  reset_editor_state();
}

void WindowTest::show(const std::string& text) {
  fresh_store(text);
  // Matches the cursor, which fresh_store leaves at offset 0.
  text_state.goal_col = 0;
  redraw_window();
}

void WindowTest::finish_drawing() { redraw_rows(REDRAW_FINISH, 0, 0); }

std::string WindowTest::row_text(int row, bool trimmed) {
  std::string s;
  for (int c = 0; c < 80; ++c) s += static_cast<char>(screen_cells[row * 80 + c] & 0xFF);
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, giving an empty string.
  return trimmed ? s.substr(0, s.find_last_not_of(' ') + 1) : s;
}

int WindowTest::attribute_at(int row, int col) { return screen_cells[row * 80 + col] >> 8; }

// Zero-based line in the text: with top_line 100, window_top_row 2 and cursor_row 5 it is 103.
int WindowTest::cursor_line() { return current_buffer.top_line + current_buffer.cursor_row - screen.window_top_row; }
int WindowTest::cursor_column() { return current_buffer.cursor_col + current_buffer.left_col; }

std::string window_violation() {
  const EditBuffer& b = current_buffer;
  const std::string text = buffer_text();
  const std::int32_t offset = pos_offset(b.cursor);
  // Comes first because the line and column checks below measure the text up to this offset.
  if (offset != b.cursor_offset) {
    return "cursor_offset " + std::to_string(b.cursor_offset) + " but the cursor is at " + std::to_string(offset);
  }
  const auto at = static_cast<std::size_t>(offset);
  const std::int32_t line = b.top_line + b.cursor_row - screen.window_top_row;
  if (line != newlines_before(text, at)) {
    return "cursor line " + std::to_string(line) + " but the text has " + std::to_string(newlines_before(text, at));
  }
  if (b.cursor_row < screen.window_top_row || b.cursor_row > settings.screen_last_row) {
    return "cursor_row " + std::to_string(b.cursor_row) + " outside the window";
  }
  // cursor_col counts from the screen's left edge and left_col is the part scrolled away: 70 and
  // 16 mean text column 86.
  if (b.cursor_col + b.left_col != column_of(text, at)) {
    return "column " + std::to_string(b.cursor_col + b.left_col) + " but the text has " +
           std::to_string(column_of(text, at));
  }
  if (b.cursor_col < 0 || b.cursor_col > settings.screen_last_col || b.left_col < 0) {
    return "cursor_col " + std::to_string(b.cursor_col) + " / left_col " + std::to_string(b.left_col);
  }
  const auto top = static_cast<std::size_t>(pos_offset(b.top));
  if (top > 0 && text[top - 1] != '\n') return "the window top is not a line start";
  // For "a\n", offset 2 follows a newline and passes the test above, yet is refused here. Only an
  // empty text may have its top at the end.
  if (top == text.size() && top > 0) return "the window top is the end of the text";
  if (b.top_line != newlines_before(text, top)) return "top_line " + std::to_string(b.top_line) + " is wrong";
  return "";
}

std::string screen_violation() {
  const std::vector<std::string> lines = lines_of(buffer_text());
  const EditBuffer& b = current_buffer;
  for (int row = screen.window_top_row; row <= settings.screen_last_row; ++row) {
    const std::size_t index = static_cast<std::size_t>(b.top_line + (row - screen.window_top_row));
    // Rows below the last line are expected to look like an empty last line, with the end-of-text
    // character in column 0.
    const std::string full = index < lines.size() ? laid_out(lines[index], index + 1 < lines.size())
                                                  : laid_out("", false);
    // The size test keeps substr from throwing when left_col lies beyond the line. With left_col
    // 16, a line of 10 plain characters fills 11 cells, so its row must be blank.
    std::string expected = full.size() > static_cast<std::size_t>(b.left_col) ? full.substr(b.left_col, 80) : "";
    expected.resize(80, ' ');
    const std::string shown = WindowTest::row_text(row, false);
    if (shown != expected) return "row " + std::to_string(row) + ": shown '" + shown + "' expected '" + expected + "'";
  }
  return "";
}

}  // namespace nib::test
