// Setting up and reading the headless screen in the tests of the reserved
// rows, messages and line input.
#pragma once

#include <map>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "tests/nib/message_watch.h"

namespace nib::test {

// The default settings and colours on the message screen, the edit cursor
// at the top left of the text window of buffer 1.
inline void open_default_screen() {
  open_message_screen();
  choose_colour_table();
  current_buffer = EditBuffer{};
  current_buffer.cursor_row = 2;
  current_index = 0;
}

// The characters of `row` on the screen the editor drew, all 80.
inline std::string row_chars(int row) {
  std::string text;
  for (int c = 0; c < kScreenCols; ++c) text += static_cast<char>(screen_cells[row * kScreenCols + c] & 0xFF);
  return text;
}

// The attributes of `row`, one letter per cell as `legend` names them ('?'
// for any other).
inline std::string row_attributes(int row, const std::map<int, char>& legend) {
  std::string letters;
  for (int c = 0; c < kScreenCols; ++c) {
    const auto found = legend.find(screen_cells[row * kScreenCols + c] >> 8);
    letters += found == legend.end() ? '?' : found->second;
  }
  return letters;
}

}  // namespace nib::test
