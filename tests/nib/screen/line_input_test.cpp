// Line input on the prompt line, driven by keys through the default key
// map, as the user types them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/commands/buffer_commands.h"
#include "nib/core/editor.h"
#include "nib/files/buffers.h"
#include "nib/screen/colours.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/screen/screen_rows.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

// Keys as the keyboard gives them; the default key map makes them commands.
constexpr KeyCode kEnter = 13, kEsc = 27, kBackspace = 8;
constexpr KeyCode kCtrlA = 1, kCtrlF = 6, kCtrlT = 20, kCtrlU = 21, kCtrlY = 25;  // word left, right, deletes
constexpr KeyCode kHome = 0x147, kLeft = 0x14B, kRight = 0x14D, kEnd = 0x14F, kIns = 0x152, kDel = 0x153;
constexpr KeyCode kF1 = 0x13B;     // help: a command above 61 (not built: its message waits for Esc)
constexpr KeyCode kAlt2 = 0x179;   // buffer 2
constexpr KeyCode kAltS = 0x11F;   // the Search menu

class LineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    open_default_screen();
    screen.menubar_mode = 1;
    set_bar_text();
    touch_line(LINE_MENUBAR);
  }
  void TearDown() override {
    reset_editor_state();
    store_release();
    close_message_screen();
  }
  // line_input of prompt `a` over `field` (80 bytes) with `keys` typed.
  static int type(int a, char* field, bool numeric, const std::vector<KeyCode>& keys) {
    key_script(keys);
    return line_input(a, field, 80, numeric);
  }
};

TEST_F(LineInput, EditsTheFieldAsTheKeysSay) {
  struct Case {
    const char* name;
    const char* initial;
    bool numeric;
    std::vector<KeyCode> keys;
    int result;
    const char* field;
    int runs_after = 0;  // the command a closing key runs after the prompt
  };
  std::vector<KeyCode> seventy(70, 'a');
  seventy.push_back(kEnter);
  const Case cases[] = {
      {"Enter takes the default", "hello", false, {kEnter}, 5, "hello"},
      {"typing overwrites the default", "hello", false, {'J', kEnter}, 5, "Jello"},
      {"typing at the end appends", "ab", false, {kEnd, 'c', kEnter}, 3, "abc"},
      {"insert mode shifts the rest right", "xyz", false, {kIns, 'a', 'b', kEnter}, 5, "abxyz"},
      {"insert in the middle", "helo", false, {kRight, kRight, kRight, kIns, 'l', kEnter}, 5, "hello"},
      {"backspace in overtype mid-field only moves", "abc", false, {kRight, kRight, kBackspace, 'X', kEnter}, 3,
       "aXc"},
      {"backspace at the end deletes", "abc", false, {kEnd, kBackspace, kEnter}, 2, "ab"},
      {"backspace in insert mode deletes", "abc", false, {kIns, kRight, kRight, kBackspace, kEnter}, 2, "ac"},
      {"Del deletes under the cursor", "abc", false, {kDel, kEnter}, 2, "bc"},
      {"word right twice", "one two three", false, {kCtrlF, kCtrlF, 'X', kEnter}, 13, "one two Xhree"},
      {"word left from the end", "one two three", false, {kEnd, kCtrlA, 'X', kEnter}, 13, "one two Xhree"},
      {"word left from inside a word", "one two", false, {kEnd, kLeft, kCtrlA, 'X', kEnter}, 7, "one Xwo"},
      {"delete word on a comma takes it and the blank", "ab, cd", false, {kRight, kRight, kCtrlT, kEnter}, 4,
       "abcd"},
      {"delete word on a word keeps the comma", "ab, cd", false, {kCtrlT, kEnter}, 4, ", cd"},
      {"delete to the end", "abcdef", false, {kRight, kRight, kCtrlU, kEnter}, 2, "ab"},
      {"delete line", "abcdef", false, {kEnd, kCtrlY, 'z', kEnter}, 1, "z"},
      {"home", "abc", false, {kEnd, kHome, 'X', kEnter}, 3, "Xbc"},
      {"a command above 61 runs and the prompt stays", "ab", false, {kF1, kEsc, 'X', kEnter}, 2, "Xb"},
      {"Esc leaves the field as it was", "keep", false, {'x', kEsc}, -1, "keep"},
      {"a menu key closes the prompt as Esc does", "keep", false, {'x', kAltS}, -1, "keep", -CMD_MENU_SEARCH},
      {"a text field ends at the last column", "", false, seventy, 64, nullptr},
      {"numeric: only digits", "", true, {'x', '1', 'y', '2', kEnter}, 2, "12"},
      {"numeric: five digits at most", "", true, {'1', '2', '3', '4', '5', '6', '7', kEnter}, 5, "12345"},
  };
  fresh_store();  // the window the help (F1) draws again when it closes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char field[80];
    std::strcpy(field, c.initial);
    EXPECT_EQ(type(MSG_FILE_TO_EDIT, field, c.numeric, c.keys), c.result);
    EXPECT_EQ(std::string(field), c.field != nullptr ? c.field : std::string(64, 'a'));
    EXPECT_EQ(screen.prompt_active, 0);
    EXPECT_EQ(row_owner[0], LINE_MENUBAR);
    if (c.runs_after != 0) {
      EXPECT_EQ(get_input(INPUT_EDIT), c.runs_after);
    }
  }
}

TEST_F(LineInput, PromptLineShowsTheFieldAndItsCursorCell) {
  char field[80] = "hello";
  type(MSG_FILE_TO_EDIT, field, false, {kRight, kIns, kEnd, kEnter});
  const int col = 15;  // "File to edit : "
  const std::string prompt = "File to edit : hello";
  ASSERT_EQ(screens_at_waits().size(), 4u);
  // Wait 0: overtype, the cursor on the 'h'; the label is left out.
  EXPECT_EQ(char_at(0, 0, col), 'h');
  EXPECT_EQ(attribute_at(0, 0, col), 0x70);      // COL_CURSOR_OVR
  EXPECT_EQ(attribute_at(0, 0, col + 1), 0x07);  // COL_PROMPT, 0 shown as 7
  EXPECT_EQ(char_at(0, 0, 71), ' ');
  // Wait 1: the cursor moved on; the 'h' is plain again.
  EXPECT_EQ(attribute_at(1, 0, col), 0x07);
  EXPECT_EQ(attribute_at(1, 0, col + 1), 0x70);
  // Wait 3: insert mode at the end: an underscore on the insert colour.
  EXPECT_EQ(char_at(3, 0, col + 5), '_');
  EXPECT_EQ(attribute_at(3, 0, col + 5), 0xF0);  // COL_CURSOR_INS
  std::string row0;
  for (int c = 0; c < 20; ++c) row0 += char_at(0, 0, c);
  EXPECT_EQ(row0, prompt);
  // Closed: the bar is back.
  EXPECT_EQ(row_chars(0).substr(0, 14), "File Move Edit");
}

TEST_F(LineInput, DefaultLongerThanTheFieldIsCutInTheCallersBuffer) {
  char field[80];
  std::memset(field, 'a', 79);
  field[79] = '\0';
  EXPECT_EQ(type(MSG_FILE_TO_EDIT, field, false, {kEsc}), -1);
  EXPECT_EQ(std::string(field), std::string(64, 'a'));
  std::string row0;
  for (int c = 0; c < 80; ++c) row0 += char_at(0, 0, c);
  EXPECT_EQ(row0, "File to edit : " + std::string(64, 'a') + " ");

  char small[4] = "abc";  // a buffer smaller than the field bounds the input
  key_script({kEnd, 'd', 'e', kEnter});
  EXPECT_EQ(line_input(MSG_FILE_TO_EDIT, small, sizeof small, false), 3);
  EXPECT_STREQ(small, "abc");
}

TEST_F(LineInput, PromptNumber) {
  struct Case {
    int initial;
    std::vector<KeyCode> keys;
    int result;
    const char* shown;  // the field when the prompt opened
  };
  const Case cases[] = {
      {8, {kEnter}, 8, "8"},
      {8, {kDel, kEnter}, -1, "8"},
      {8, {kEsc}, -1, "8"},
      {-1, {'4', '2', kEnter}, 42, ""},
      {123456, {kEnter}, 12345, "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    SetUp();
    key_script(c.keys);
    EXPECT_EQ(prompt_number(MSG_TAB_WIDTH, c.initial), c.result);
    std::string shown;
    for (int col = 12; col < 17 && char_at(0, 0, col) != ' '; ++col) shown += char_at(0, 0, col);
    EXPECT_EQ(shown, c.shown);  // "Tab width : "
    TearDown();
  }
}

TEST_F(LineInput, PromptKindWithoutARowAnswersAtOnce) {
  settings.line_rows[LINE_PROMPT] = kNoRow;
  char field[80] = "x";
  EXPECT_EQ(line_input(MSG_FILE_TO_EDIT, field, sizeof field, false), -1);
  EXPECT_TRUE(screens_at_waits().empty());
  EXPECT_EQ(screen.prompt_active, 0);
}

TEST_F(LineInput, BufferKeyCancelsThePromptAndThenSwitches) {
  // From the main loop and from inside a menu.
  for (int depth : {0, 1}) {
    SCOPED_TRACE("menu depth " + std::to_string(depth));
    store_release();
    ASSERT_EQ(store_init(), 1);
    screen.menu_depth = depth;
    char field[80] = "name";
    EXPECT_EQ(type(MSG_FILE_TO_EDIT, field, false, {'x', kAlt2}), -1);
    EXPECT_STREQ(field, "name");
    EXPECT_EQ(current_index, 0);
    // The main loop's next read is the buffer command.
    const int next = get_input(INPUT_EDIT);
    EXPECT_EQ(next, -(CMD_BUFFER_1 + 1));
    buffer_command(-next);
    EXPECT_EQ(current_index, 1);
  }
}

}  // namespace
}  // namespace nib::test
