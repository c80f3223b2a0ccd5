// The display driver on the headless screen.
#include "nib/screen/display.h"

#include <gtest/gtest.h>

#include <string>

#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/mouse_driver.h"
#include "nib/platform/video.h"
#include "nib/screen/mouse.h"
#include "nib/screen/screen_state.h"

namespace nib {

// The settings code is another module; a weak stand-in with the fields the driver uses.
[[gnu::weak]] Settings settings{};

namespace {

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_reset();
    video_use(&headless_video);
    settings.video_mode = 3;
    reset_editor_state();
    set_attribute(7);
    ASSERT_EQ(display_open(), 1);
  }
  void TearDown() override {
    display_close();
    display.cursor_shown = 0;
    video_use(&terminal_video);
  }
  static std::uint16_t cell(int row, int col) { return screen_cells[row * 80 + col]; }
  // The characters of a row, trailing blanks dropped.
  static std::string text(int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(cell(row, c) & 0xFF);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static void write(int col, int row, const char* s) {
    move_cursor(col, row);
    while (*s) put_char(static_cast<unsigned char>(*s++));
  }
};

TEST_F(Display, OpenSetsGeometryAndBlankScreen) {
  EXPECT_EQ(settings.screen_last_row, 24);
  EXPECT_EQ(settings.screen_last_col, 79);
  EXPECT_EQ(display.is_open, 1);
  EXPECT_EQ(display.monochrome, 0);
  EXPECT_EQ(cell(24, 79), 0x0720);
  EXPECT_EQ(display_open(), 1);  // a second open does nothing
  display_close();
  headless_set_size(60, 100);
  settings.video_mode = 99;
  ASSERT_EQ(display_open(), 1);
  EXPECT_EQ(settings.screen_last_row, 59);  // mode 99: every row of the terminal
  EXPECT_EQ(settings.screen_last_col, 79);  // always 80 columns
  EXPECT_EQ(headless_rows(), 60);
  display_close();
  settings.video_mode = 7;
  ASSERT_EQ(display_open(), 1);
  EXPECT_EQ(settings.screen_last_row, 24);
  EXPECT_EQ(display.monochrome, 1);
}

TEST_F(Display, SmallTerminalIsRefusedBeforeTheScreenIsTaken) {
  display_close();
  struct Size { int rows, cols; };
  for (Size s : {Size{25, 60}, Size{24, 80}}) {
    headless_set_size(s.rows, s.cols);
    testing::internal::CaptureStdout();
    EXPECT_EQ(display_open(), 0);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("NIB needs at least 80 columns by 25 rows"), std::string::npos) << said;
    EXPECT_EQ(display.is_open, 0);
    EXPECT_EQ(headless_rows(), 0);
  }
}

TEST_F(Display, PutCharRules) {
  set_attribute(0x1E);
  write(0, 5, "ab");
  EXPECT_EQ(cell(5, 0), 0x1E61);
  EXPECT_EQ(display.cur_col, 2);
  put_char(8);  // back one column
  put_char('B');
  EXPECT_EQ(text(5), "aB");
  move_cursor(0, 5);
  put_char(8);  // not past column 0
  EXPECT_EQ(display.cur_col, 0);
  write(77, 6, "xyzw");  // the last column is overwritten
  EXPECT_EQ(text(6), std::string(77, ' ') + "xyw");
  EXPECT_EQ(display.cur_col, 79);
  put_char(13);
  EXPECT_EQ(display.cur_col, 0);
  EXPECT_EQ(display.cur_row, 6);
  put_char(10);
  EXPECT_EQ(display.cur_row, 7);
  move_cursor(40, 24);
  put_char(10);  // on the last row only the column goes back
  EXPECT_EQ(display.cur_row, 24);
  EXPECT_EQ(display.cur_col, 0);
  move_cursor(0, 3);
  put_char(0);   // every other byte is a cell, control codes included
  put_char(7);
  put_char(0xDB);
  EXPECT_EQ(cell(3, 0), 0x1E00);
  EXPECT_EQ(cell(3, 1), 0x1E07);
  EXPECT_EQ(cell(3, 2), 0x1EDB);
}

TEST_F(Display, AttributeZeroIsSeven) {
  set_attribute(0);
  EXPECT_EQ(display.attribute, 7);
  set_attribute(0x70);
  EXPECT_EQ(display.attribute, 0x70);
}

TEST_F(Display, ClearToEolAndWindow) {
  for (int r = 0; r < 25; ++r) write(0, r, "0123456789");
  set_attribute(0x17);
  move_cursor(4, 0);
  clear_to_eol();
  EXPECT_EQ(text(0), "0123");
  EXPECT_EQ(cell(0, 4), 0x1720);
  EXPECT_EQ(cell(0, 79), 0x1720);
  EXPECT_EQ(display.cur_col, 4);  // the cursor stays
  clear_window();
  EXPECT_EQ(text(1), "0123456789");  // above the window
  EXPECT_EQ(text(2), "");
  EXPECT_EQ(cell(24, 79), 0x1720);
}

TEST_F(Display, ScrollTheWindow) {
  for (int r = 0; r < 25; ++r) write(0, r, ("row" + std::to_string(r)).c_str());
  set_attribute(0x20);
  scroll_window_up(2);
  EXPECT_EQ(text(1), "row1");
  EXPECT_EQ(text(2), "row4");
  EXPECT_EQ(text(22), "row24");
  EXPECT_EQ(text(23), "");
  EXPECT_EQ(cell(24, 0), 0x2020);
  scroll_window_down(3);
  EXPECT_EQ(text(1), "row1");
  EXPECT_EQ(text(4), "");
  EXPECT_EQ(text(5), "row4");
  EXPECT_EQ(cell(2, 0), 0x2020);
  write(0, 10, "x");
  scroll_window_up(0);  // 0 clears the window
  for (int r = 2; r < 25; ++r) EXPECT_EQ(text(r), "") << r;
  EXPECT_EQ(text(1), "row1");
  write(0, 10, "x");
  scroll_window_down(23);  // as many rows as the window has: cleared too
  EXPECT_EQ(text(10), "");
}

TEST_F(Display, SaveAndRestoreBox) {
  for (int r = 0; r < 25; ++r) write(0, r, "abcdefghij");
  std::uint16_t box[3 * 4];
  save_box(box, 2, 3, 4, 6);  // rows 2-4, columns 3-6
  EXPECT_EQ(box[0], 0x0764);  // 'd'
  EXPECT_EQ(box[11], 0x0767); // row 4 column 6: 'g'
  set_attribute(7);
  clear_window();
  restore_box(box, 10, 0, 12, 3);
  EXPECT_EQ(text(10), "defg");
  EXPECT_EQ(text(12), "defg");
  EXPECT_EQ(text(13), "");
}

TEST_F(Display, HardwareCursor) {
  move_cursor(5, 7);  // hidden: only the logical cursor moves
  EXPECT_EQ(display.hw_row, 0);
  show_cursor();
  EXPECT_EQ(display.cursor_shown, 1);
  EXPECT_EQ(headless_cursor_row(), 7);
  EXPECT_EQ(headless_cursor_col(), 5);
  move_cursor(6, 8);  // shown: the hardware follows
  EXPECT_EQ(headless_cursor_row(), 8);
  hide_cursor();
  EXPECT_EQ(display.cursor_shown, 0);
  EXPECT_GT(headless_cursor_row(), 24);
  show_cursor();  // back at the logical cursor though it did not move
  EXPECT_EQ(headless_cursor_row(), 8);
  EXPECT_EQ(headless_cursor_col(), 6);
  move_cursor(0, 0);  // also on row 0, column 0
  hide_cursor();
  show_cursor();
  EXPECT_EQ(headless_cursor_row(), 0);
  EXPECT_EQ(headless_cursor_col(), 0);
  poll_break();  // keeps a shown cursor shown
  EXPECT_EQ(headless_cursor_row(), 0);
  display_close();  // leaves the cursor on column 0 of the last row
  EXPECT_EQ(display.cur_row, 24);
  EXPECT_EQ(headless_cursor_row(), 24);
}

TEST_F(Display, KeysAreReadFromTheScriptAndTheScreenIsShownFirst) {
  write(0, 0, "hello");
  EXPECT_EQ(bios_poll_key(), 0);  // nothing typed; mouse_poll answers 0
  EXPECT_EQ(headless_screen()[0], 0x0768);
  headless_push_key(0x148);
  headless_push_key('a');
  EXPECT_EQ(bios_poll_key(), 0x148);
  EXPECT_EQ(bios_wait_key(), 'a');
  EXPECT_EQ(headless_keys_left(), 0);
  headless_on_starve([]() -> KeyCode { return 27; });
  EXPECT_EQ(bios_wait_key(), 27);
  beep();
  EXPECT_EQ(headless_beeps(), 1);
}

TEST_F(Display, TypingHidesAShownMousePointer) {
  headless_set_mouse(true);
  ASSERT_EQ(mouse_driver_open(25), 1);
  mouse_show();
  screen.mouse_state = 1;
  headless_push_key('x');
  EXPECT_EQ(bios_poll_key(), 'x');
  EXPECT_EQ(screen.mouse_state, 2);
  EXPECT_EQ(mouse_pointer_shown(), 0);
  mouse_driver_close();
  screen.mouse_state = 0;
}

}  // namespace
}  // namespace nib
