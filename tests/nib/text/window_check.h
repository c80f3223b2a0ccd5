// Test helpers for the text window: the headless screen set up for the
// window, a check of the cursor and window fields against the text, and an
// independent rendering of what the window must show.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace nib::test {

class WindowTest : public ::testing::Test {
 public:

  // A fresh store holding `text`, the cursor at its start, the window drawn.
  static void show(const std::string& text);
  // Draws every pending row, keys or not.
  static void finish_drawing();

  // Screen row `row`: its 80 characters, or only up to its last non-blank.
  static std::string row_text(int row, bool trimmed = true);
  static int attribute_at(int row, int col);

  // The cursor's line and text column as the window fields give them.
  static int cursor_line();
  static int cursor_column();

 protected:
  void SetUp() override;
  void TearDown() override;
};

// The first field of the cursor or the window that disagrees with the text
// (offset, line, column, row, top, top_line, left_col), or "" when all agree.
std::string window_violation();

// The first screen row of the text window that differs from what the text,
// the window top and left_col say it must show (tabs as the tab display
// character and spaces, the line end and text end as their display
// characters), as "row N: shown '...' expected '...'"; "" when all agree.
std::string screen_violation();

}  // namespace nib::test
