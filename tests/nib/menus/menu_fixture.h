// The menus on the headless screen: the editor's rows as start-up leaves
// them over a short text, and a script of keys and mouse reports answered
// one at each wait for a key, with the screen, the help topic and the menu
// depth noted at every wait.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nib/platform/keycode.h"

namespace nib::test {

// One step of a script: a key, or a mouse report (a press and release of
// `button` at a cell, or the pointer moved there).
struct Step {
  KeyCode key;      // the key; 0 for a mouse step
  int button;       // SGR button number (0 left, 2 right); -1 a movement
  int col, row;     // the cell of a mouse step
};
Step key(KeyCode k);
Step click(int col, int row, int button = 0);
Step point(int col, int row);

// What the screen showed at a wait.
struct Wait {
  std::vector<std::uint16_t> cells;  // the screen, 80 words a row
  int help_topic;                    // help_topic then
  int menu_depth;                    // menu_depth then
};

// Keys used in the scripts.
constexpr KeyCode kEnter = 13, kEsc = 27;
constexpr KeyCode kUp = 0x148, kDown = 0x150, kLeftKey = 0x14B, kRightKey = 0x14D;
constexpr KeyCode kF1 = 0x13B, kAltF = 0x121, kAltD = 0x120, kAltY = 0x115, kAltW = 0x111;
constexpr KeyCode kCtrlK = 11, kCtrlQ = 17;

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The text of buffer 1 is `text` with the cursor at offset 0, everything
  // drawn; the bar is the permanent menu bar unless `banner`.
  static void start(const std::string& text, bool banner = false);
  // Moves the cursor to offset x as the editor does, the window with it.
  static void cursor_at(std::int32_t x);

  // Runs `steps` as the keyboard and the mouse while fn runs; fn's result.
  template <typename F>
  static int with_script(const std::vector<Step>& steps, F fn) {
    script(steps);
    const int result = fn();
    EXPECT_EQ(steps_left(), 0) << "steps not used";
    return result;
  }
  static void script(const std::vector<Step>& steps);
  static int steps_left();

  // The waits so far.
  static const std::vector<Wait>& waits();

  // Rows top..bottom, columns left..right of a wait's screen as text: one
  // line per row, each cell its code page 437 glyph in UTF-8.
  static std::string area(const Wait& w, int top, int left, int bottom, int right);
  // A whole row, trailing blanks dropped.
  static std::string row_text(const Wait& w, int row);
  // The attribute of a cell.
  static int attribute(const Wait& w, int row, int col);
  // The attributes of cells col..col+n-1 of a row, one letter each as
  // `legend` (attribute, letter pairs) names them; '?' for any other.
  static std::string attributes(const Wait& w, int row, int col, int n, const std::vector<std::pair<int, char>>& legend);
};

}  // namespace nib::test
