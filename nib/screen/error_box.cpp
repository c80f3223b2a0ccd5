// The error box over the bottom rows of the text window.
#include "nib/screen/error_box.h"

#include <string>

#include "nib/base/settings.h"
#include "nib/screen/display.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"

namespace nib {
namespace {

constexpr int kTopEdge = 1;  // the top edge in settings.box_chars

constexpr int kExplicitLines = 2;  // newlines in the text start at most this many lines

// Breaks `text` into the lines the box shows, in place: a newline starts
// a line only while fewer than two lines are counted (later ones become
// blanks); a line that reaches the last column is broken at its last blank,
// or, when it has none, before the character that reached it. The count of
// lines.
int wrap(std::string& text) {
  const int last_col = settings.screen_last_col;
  int lines = 1;
  int col = 0;                  // column of the next character
  std::size_t line_start = 0;   // where the current line begins
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      if (lines < kExplicitLines) {
        ++lines;
        col = 0;
        line_start = i + 1;
        continue;
      }
      text[i] = ' ';
    }
    if (col < last_col) {
      ++col;
      continue;
    }
    const std::size_t blank = text.rfind(' ', i);
    if (blank != std::string::npos && blank >= line_start) {
      text[blank] = '\n';
      line_start = blank + 1;
      col = static_cast<int>(i - blank);
    } else {
      text.insert(i, 1, '\n');
      line_start = ++i;
      col = 1;
    }
    ++lines;
  }
  return lines;
}

}  // namespace

void set_error_box(const char* text) {
  screen.error_box_set = text != nullptr;
  screen.error_box_text = text != nullptr ? text : "";
}

void clear_error_box() {
  screen.error_box_set = false;
  screen.error_box_text.clear();
}

int error_box_pending() { return screen.error_box_set ? 1 : 0; }

void draw_error_box() {
  std::string text = screen.error_box_text;
  const int lines = wrap(text);
  const int rule_row = settings.screen_last_row - lines;
  move_cursor(0, rule_row);
  for (int col = 0; col <= settings.screen_last_col; ++col) put_char(settings.box_chars[kTopEdge]);
  for (int row = rule_row + 1; row <= settings.screen_last_row; ++row) {
    move_cursor(0, row);
    clear_to_eol();
  }
  move_cursor(0, rule_row + 1);
  draw_text(text.c_str());
  clear_error_box();
}

}  // namespace nib
