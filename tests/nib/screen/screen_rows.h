// Reading the headless screen in the tests of the reserved rows, messages
// and line input.
#pragma once

#include <map>
#include <string>

#include "nib/screen/display.h"

namespace nib::test {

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
