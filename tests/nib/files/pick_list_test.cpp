// The wildcard pick list on the headless screen: the names a pattern
// matches in rows of six, moving through them with the keys and the mouse,
// choosing one or leaving, and the file-name prompt that opens it.
#include <cstring>

#include "file_fixture.h"
#include "nib/files/pick_list.h"
#include "nib/menus/menu.h"
#include "nib/platform/mouse_driver.h"
#include "nib/platform/video.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"

namespace nib::test {
namespace {

constexpr KeyCode kEnter = 13, kEsc = 27;

class PickList : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    for (const char* name : {"a.c", "b.c", "c.c", "d.c", "e.c", "f.c", "g.c", "notes.txt"}) put(name, "");
    fs::create_directories(root_ / "dir.c");  // directories are not listed
    current_buffer.cursor_row = 7;
    current_buffer.cursor_col = 3;
  }
  static int list_row() { return screen.window_top_row + 1; }
  // A left click at (col, row), as the terminal reports it.
  static void click(int col, int row) {
    mouse_report(0, false, col, row);
    mouse_report(0, true, col, row);
  }
};

TEST_F(PickList, NamesStandSixToARowAndTheKeysMoveWithinTheList) {
  char input[80] = "*.c";
  // Right to b.c; End of the row: f.c (the sixth); Down: nothing below f.c;
  // Home of the row; Left: nothing before a.c; Down to g.c; Enter.
  key_script({KEYCODE_RIGHT, KEYCODE_END, KEYCODE_DOWN, KEYCODE_HOME, KEYCODE_LEFT, KEYCODE_DOWN, kEnter});
  screen.help_topic = 4;
  EXPECT_EQ(pick_file(input), 3);
  EXPECT_STREQ(input, "g.c");
  // Left as it was found.
  EXPECT_EQ(current_buffer.cursor_row, 7);
  EXPECT_EQ(current_buffer.cursor_col, 3);
  EXPECT_FALSE(files_state.pick_list_shown);
  EXPECT_EQ(screen.menu_depth, 0);
  EXPECT_EQ(screen.help_topic, 4);
  EXPECT_EQ(last_waiting_message(), "Select file to edit, or press Escape to re-enter file name");
}

TEST_F(PickList, TheListIsDrawnInRowsUnderTheWindowTopWithTheChoiceHighlighted) {
  char input[80] = "*.c";
  key_script({KEYCODE_RIGHT, kEnter});
  ASSERT_EQ(pick_file(input), 3);
  // The names stay for the help viewer to draw the list again.
  current_buffer.cursor_row = list_row();
  current_buffer.cursor_col = 13;
  EXPECT_EQ(draw_pick_list(), 7);
  EXPECT_EQ(screen_text(list_row()), "a.c          b.c          c.c          d.c          e.c          f.c");
  EXPECT_EQ(screen_text(list_row() + 1), "g.c");
  EXPECT_EQ(screen_cells[list_row() * 80 + 13] >> 8, colour_table[COL_BLOCK]);
  EXPECT_EQ(screen_cells[list_row() * 80] >> 8, colour_table[COL_TEXT]);
}

TEST_F(PickList, EscOrAClickAboveTheListLeavesItAndNoMatchSaysCannotFindFile) {
  char input[80] = "*.c";
  key_script({KEYCODE_RIGHT, kEsc});
  EXPECT_EQ(pick_file(input), -1);
  EXPECT_STREQ(input, "*.c");
  EXPECT_FALSE(files_state.pick_list_shown);

  char none[80] = "*.xyz";
  standin_log().clear();
  EXPECT_EQ(pick_file(none), 0);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 11"});
}

// The keys while the list waits: first a left click at (click_col,
// click_row) as the terminal reports it, then Enter.
int click_col = 0, click_row = 0, waits = 0;
KeyCode click_then_enter() {
  if (waits++ > 0) return kEnter;
  mouse_report(0, false, click_col, click_row);
  mouse_report(0, true, click_col, click_row);
  return 0;  // no key: the mouse is asked
}

TEST_F(PickList, AClickChoosesTheNameUnderItAndOneBeyondTheNamesIsIgnored) {
  headless_set_mouse(true);
  ASSERT_EQ(mouse_open(), -1);
  struct Case {
    int col, row;
    int result;
    const char* input;
  };
  const Case cases[] = {
      {28, list_row(), 3, "c.c"},      // on c.c
      {30, list_row() + 1, 3, "a.c"},  // the second row holds only g.c: ignored, then Enter
      {5, list_row() - 1, -1, "*.c"},  // above the list: leaves it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    char input[80] = "*.c";
    click_col = c.col;
    click_row = c.row;
    waits = 0;
    headless_on_starve(click_then_enter);
    EXPECT_EQ(pick_file(input), c.result);
    EXPECT_STREQ(input, c.input);
  }
  watch_messages();
  mouse_close();
}

TEST_F(PickList, AChoiceKeepsTheDirectoryAsTyped) {
  fs::create_directories(root_ / "sub");
  put("sub/x.h", "");
  char input[80] = "SUB\\*.h";
  key_script({kEnter});
  EXPECT_EQ(pick_file(input), 7);
  EXPECT_STREQ(input, "SUB\\x.h");
}

TEST_F(PickList, ThePromptAsksAgainWithThePatternAfterTheListWasLeft) {
  char input[80] = "";
  // "*.c" and Enter; in the list Esc; the prompt again with "*.c", overtyped with "b.c".
  key_script({'*', '.', 'c', kEnter, kEsc, 'b', '.', 'c', kEnter});
  EXPECT_EQ(prompt_file_name(MSG_FILE_TO_EDIT, input), 3);
  EXPECT_STREQ(input, "b.c");

  std::strcpy(input, "*.c");
  key_script({kEnter, kEnter});  // the default pattern, then the first name
  EXPECT_EQ(prompt_file_name(MSG_FILE_TO_EDIT, input), 3);
  EXPECT_STREQ(input, "a.c");
  input[0] = '\0';
  key_script({kEnter});
  EXPECT_EQ(prompt_file_name(MSG_FILE_TO_EDIT, input), 0);
  key_script({kEsc});
  EXPECT_LT(prompt_file_name(MSG_FILE_TO_EDIT, input), 0);
}

}  // namespace
}  // namespace nib::test
