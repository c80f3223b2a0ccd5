// The dispatcher on the headless screen: every command code from 0 to 255
// reaches the part of the editor that owns it (its prompt, question, menu or
// effect), or shows "Command not implemented"; the steps around every
// command; and the dispatcher's own commands with the values users type.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../files/file_fixture.h"
#include "nib/base/launcher_area.h"
#include "nib/build/launcher.h"
#include "nib/commands/blocks.h"
#include "nib/commands/prompted_commands.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/menus/menu.h"
#include "nib/menus/menu_run.h"
#include "nib/platform/shared_area.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/text/editing.h"
#include "nib/text/window.h"
#include "tests/nib/help_file_fixture.h"

namespace nib::test {
namespace {

constexpr KeyCode kEnter = 13, kEsc = 27, kCtrlY = 25;  // Ctrl Y empties a prompt's field
constexpr int kPromptRow = 0;                           // the prompt kind's row
constexpr int kTopicBefore = 77;                        // the help topic before a command

// What each wait showed: the message row, the prompt row, the help topic,
// and the menu open: "bar m" for a bar alone, "box m" when the innermost
// pull-down box stands where menu m's does.
struct Wait {
  std::string message;
  std::string prompt;
  int topic;
  std::string menu;
};
std::vector<Wait> waits;

std::string menu_shown() {
  if (menus_state.box_stack.count == 0) return menus_state.shown_bar != 0 ? "bar " + std::to_string(menus_state.shown_bar) : "";
  const BoxEntry& box = menus_state.box_stack.boxes[static_cast<std::size_t>(menus_state.box_stack.count - 1)];
  for (int m = 1; m <= kMenus; ++m) {
    int col = 0, row = 0;
    if (menu_box_position(m, &col, &row) && col == box.col && row == box.row) return "box " + std::to_string(m);
  }
  return "box ?";
}

// Every wait of a command is answered with Esc (a prompt, a question, an
// error, a menu), after noting what it showed.
KeyCode note_and_escape() {
  waits.push_back({screen_text(screen.message_row), screen_text(kPromptRow), screen.help_topic, menu_shown()});
  if (waits.size() > 5) std::abort();  // a command that keeps asking
  return kEsc;
}

// What a command visibly did to the buffer and the modes.
struct Snapshot {
  std::string text;
  std::int32_t cursor, top_line;
  int row, col, index, overtype, autoindent;
  std::array<std::int32_t, MARK_COUNT> marks;
  int recording;  // the macro being recorded
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot() {
  const EditBuffer& b = current_buffer;
  return {buffer_text(), b.cursor_offset, b.top_line, b.cursor_row, b.cursor_col, current_index,
          settings.overtype, settings.autoindent, b.marks, macro_status.recording};
}

class Dispatch : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    install_hooks();
    keymap_take_copy();
  }
  void TearDown() override {
    reset_editor_state();
    reset_hooks();
    FileTest::TearDown();
  }
  // 100 numbered lines and a brace, modified, with no file; the cursor on line 41,
  // column 3, the window scrolled down; one deletion kept for Restore, the
  // block buffer empty.
  static void numbered_buffer() {
    commands_state.block_length = 0;
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + " of words\n";
    fresh_store(text + "}\n");  // a brace for "[" to find
    goto_line(40);
    for (int i = 0; i < 3; ++i) cursor_right();
    delete_saved(1);
    current_buffer.modified = 1;
  }
  // Types `field` into the next prompt over its default, then Enter.
  static void answer_prompt(const std::string& field) {
    std::vector<KeyCode> keys{kCtrlY};
    keys.insert(keys.end(), field.begin(), field.end());
    keys.push_back(kEnter);
    key_script(keys);
  }
};

// The codes whose commands belong to parts of the editor not built yet, by
// the command table: case and formatting.
const std::set<int> kNotBuilt = [] {
  std::set<int> codes{10, 11, 15};
  for (int c = 38; c <= 43; ++c) codes.insert(c);
  codes.erase(CMD_PRINT);
  return codes;
}();

// The first thing each built command shows, from the command table: a
// prompt, a question or an error, or the menu it opens (a pull-down opened
// from the text drops from the bar; Delete part's list is menu 6).
const std::map<int, std::string> kShows = {
    {1, "prompt File name for this buffer"},  // the buffer has no file yet
    {2, "prompt File to edit"},
    {3, "message Buffer changed - y to confirm"},
    {4, "prompt File to read"},
    {5, "prompt File to write"},
    {6, "message Buffer changed - y to save (q to abandon changes)"},
    {7, "prompt File name for this buffer"},
    {8, "message NIB.COM not used: Cannot run external utilities"},
    {9, "message Buffer changed - y to save (q to abandon changes)"},
    {12, "prompt ASCII character to insert"},
    {14, "prompt Set sequence number to"},
    {17, "prompt Compiler flags"},
    {18, "message Buffer changed - y to save (q to abandon changes)"},
    {19, "message NIB.COM not used: Cannot run external utilities"},
    {20, "menu bar 14"},
    {21, "prompt DOS Command"},
    {23, "prompt String to search for"},
    {24, "prompt String to search for"},
    {25, "prompt Change to"},
    {26, "prompt Change globally to"},
    {27, "prompt String to search for"},
    {28, "prompt String to search for"},
    {29, "prompt File for macros"},
    {30, "prompt File for macros"},
    {31, "prompt How many times to repeat macro"},
    {32, "prompt Left margin"},
    {33, "prompt Right margin"},
    {34, "prompt Tab width"},
    {35, "prompt Log file"},
    {36, "prompt Log file"},
    {37, "prompt Line number"},
    {40, "menu box 6"},
    {44, "menu box 6"},
    {48, "menu bar 1"},
    {49, "menu bar 13"},
    {50, "menu bar 12"},
    {51, "menu box 2"},
    {52, "menu box 3"},
    {53, "menu box 4"},
    {54, "menu box 5"},
    {55, "menu box 6"},
    {56, "menu box 7"},
    {57, "menu box 8"},
    {58, "menu box 9"},
    {59, "menu box 10"},
    {60, "menu box 11"},
    {63, "prompt Mark number"},
    {73, "prompt Mark number"},
    {91, "message Block end before start"},  // no block is marked
    {92, "message Block end before start"},
    {120, "message Block end before start"},
    {130, "prompt Macro number"},
    {121, "message String not found"},  // no pattern yet
    {122, "message String not found"},
    {123, "message String not found"},
    {141, "prompt Macro number"},
    {152, "help"},  // the help page, from the window's first row
};

// Built codes that change nothing visible from this state: the block
// buffer and every macro are empty, and Hilite has no block to show or hide.
const std::set<int> kQuiet = [] {
  std::set<int> codes{CMD_NONE, CMD_UPDATE, CMD_BLOCK_RESTORE, CMD_HILITE};
  for (int c = CMD_MACRO_PLAY_10; c <= CMD_MACRO_PLAY_9; ++c) codes.insert(c);
  return codes;
}();

TEST_F(Dispatch, EveryCodeReachesItsCommandOrSaysNotImplemented) {
  HelpFile help;
  help.write_pages({"title\nThe first page\n"});
  const Settings start = settings;
  for (int code = 0; code <= 255; ++code) {
    SCOPED_TRACE("code " + std::to_string(code) + " " + command_name(code));
    settings = start;
    install_hooks();  // nothing recorded
    numbered_buffer();
    settings.overtype = code == CMD_INSERT_MODE ? 1 : 0;
    if (code == CMD_BUFFER_1) select_buffer(1);
    const Snapshot before = snapshot();
    waits.clear();
    standin_log().clear();
    headless_on_starve(note_and_escape);
    screen.help_topic = kTopicBefore;

    dispatch_command(code);

    EXPECT_EQ(screen.help_topic, kTopicBefore);
    // (A menu shows the help page of its highlighted item instead.)
    for (const Wait& w : waits) {
      if (w.menu.empty()) {
        // F1 shows the page that was current when the key came.
        EXPECT_EQ(w.topic, code == CMD_HELP ? kTopicBefore : command_help_page(code));
      }
    }
    const bool not_built = kNotBuilt.count(code) != 0;
    const bool unassigned = code != CMD_NONE && !command_assigned(code);
    const std::string first_message = waits.empty() ? "" : waits[0].message;
    if (not_built || unassigned) {
      EXPECT_EQ(first_message, "Command not implemented : Press Esc");
      EXPECT_EQ(waits.size(), 1u);
      EXPECT_TRUE(snapshot() == before) << "a code without a command changed the buffer";
      continue;
    }
    EXPECT_EQ(first_message.find("Command not implemented"), std::string::npos) << first_message;
    if (auto shows = kShows.find(code); shows != kShows.end()) {
      const std::string& expect = shows->second;
      if (expect.rfind("prompt ", 0) == 0) {
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits[0].prompt.rfind(expect.substr(7) + " :", 0), 0u) << waits[0].prompt;
      } else if (expect == "help") {
        EXPECT_EQ(waits.size(), 1u);
        EXPECT_EQ(first_message, "The first page");  // the messages' row is the window's first
        EXPECT_TRUE(snapshot() == before);
      } else if (expect.rfind("message ", 0) == 0) {
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(first_message.rfind(expect.substr(8), 0), 0u) << first_message;
      } else {
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits[0].menu, expect.substr(5));
      }
    } else if (kQuiet.count(code) != 0) {
      EXPECT_TRUE(waits.empty());
      EXPECT_TRUE(snapshot() == before);
    } else {
      EXPECT_TRUE(waits.empty());
      EXPECT_FALSE(snapshot() == before) << "the command did nothing";
    }
  }
}

TEST_F(Dispatch, OnlyTheFirstTableChecksTheKeyMap) {
  numbered_buffer();
  keymap_take_copy();
  settings.key_map[5] = 0;  // memory damage
  key_script({'x', 'x'});
  dispatch_high(CMD_UPDATE);
  EXPECT_TRUE(screens_at_waits().empty());
  dispatch_low(CMD_NONE);
  EXPECT_NE(last_waiting_message().find(" : Press any key  BADBUF ERROR"), std::string::npos);
  settings.key_map[5] = kDefaultSettings.key_map[5];
}

TEST_F(Dispatch, TheFileAndExitCommandsBringTheStatusLineBack) {
  numbered_buffer();
  for (int code : {CMD_GRAPHIC, CMD_EDIT_FILE}) {
    screen.status_enabled = 0;  // as while a pull-down box covered it
    key_script({kEsc});
    dispatch_low(code);
    EXPECT_EQ(screen.status_enabled, code == CMD_EDIT_FILE ? 1 : 0) << command_name(code);
  }
  screen.status_enabled = 1;
}

TEST_F(Dispatch, GraphicTypesTheCodeAndOffersItNextTime) {
  numbered_buffer();
  text_start();
  const std::string text = buffer_text();
  for (const char* refused : {"9", "10", "13", "26", "300", "0"}) {
    answer_prompt(refused);
    EXPECT_EQ(dispatch_low(CMD_GRAPHIC), 0) << refused;
  }
  key_script({kEsc});
  EXPECT_EQ(dispatch_low(CMD_GRAPHIC), 0);
  EXPECT_EQ(buffer_text(), text);
  answer_prompt("65");
  EXPECT_EQ(dispatch_low(CMD_GRAPHIC), 1);
  EXPECT_EQ(buffer_text(), "A" + text);
  key_script({kEnter});  // the default is now 65
  dispatch_low(CMD_GRAPHIC);
  EXPECT_EQ(buffer_text(), "AA" + text);
  EXPECT_EQ(char_at(static_cast<int>(screens_at_waits().size()) - 1, kPromptRow, 28), '6');  // "ASCII character to insert : 65"
}

TEST_F(Dispatch, SequenceNumbersGoInFrontOfTheCursor) {
  fresh_store("");
  for (int i = 0; i < 3; ++i) dispatch_low(CMD_SEQ_INSERT);
  EXPECT_EQ(buffer_text(), "210");
  EXPECT_EQ(current_buffer.cursor_offset, 0);
  answer_prompt("40");
  dispatch_low(CMD_SEQ_SET);
  answer_prompt("");  // an empty field changes nothing
  dispatch_low(CMD_SEQ_SET);
  dispatch_low(CMD_SEQ_INSERT);
  EXPECT_EQ(buffer_text(), "40210");
  EXPECT_EQ(commands_state.sequence_number, 41);
}

TEST_F(Dispatch, MarginsAndTabWidthAsTyped) {
  struct Case {
    int code;
    const char* typed;
    std::int16_t Settings::*field;
    int stored;
  };
  const Case cases[] = {
      {CMD_LEFT_MARGIN, "5", &Settings::left_margin, 4},    {CMD_LEFT_MARGIN, "0", &Settings::left_margin, 0},
      {CMD_RIGHT_MARGIN, "60", &Settings::right_margin, 59}, {CMD_RIGHT_MARGIN, "1", &Settings::right_margin, 0},
      {CMD_TAB_WIDTH, "4", &Settings::tab_width, 4},        {CMD_TAB_WIDTH, "0", &Settings::tab_width, 8},
      {CMD_TAB_WIDTH, "41", &Settings::tab_width, 8},       {CMD_TAB_WIDTH, "40", &Settings::tab_width, 40},
      {CMD_LEFT_MARGIN, "99999", &Settings::left_margin, 32766},
  };
  fresh_store("\tx\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(command_name(c.code)) + " " + c.typed);
    settings.*c.field = 3;
    answer_prompt(c.typed);
    EXPECT_EQ(dispatch_low(c.code), 1);
    EXPECT_EQ(settings.*c.field, c.stored);
    key_script({kEsc});
    EXPECT_EQ(dispatch_low(c.code), 0);
    EXPECT_EQ(settings.*c.field, c.stored);
  }
  // The defaults offered: the margins 1-based, an unset right margin as 0.
  settings.left_margin = 4;
  settings.right_margin = 0;
  key_script({kEsc});
  dispatch_low(CMD_LEFT_MARGIN);
  EXPECT_EQ(screens_at_waits().back()[kPromptRow * kScreenCols + 14] & 0xFF, '5');  // "Left margin : 5"
  key_script({kEsc});
  dispatch_low(CMD_RIGHT_MARGIN);
  EXPECT_EQ(screens_at_waits().back()[kPromptRow * kScreenCols + 15] & 0xFF, '0');  // "Right margin : 0"
}

TEST_F(Dispatch, TabWidthRedrawsTheWindowAndTheRuler) {
  fresh_store("\tx\n");
  redraw_window();
  redraw_rows(REDRAW_FINISH, 0, 0);
  answer_prompt("4");
  dispatch_low(CMD_TAB_WIDTH);
  redraw_rows(REDRAW_FINISH, 0, 0);
  EXPECT_EQ(screen_text(screen.window_top_row), "    x");
  EXPECT_EQ(line_text[LINE_RULER][4], static_cast<char>(settings.tab_char));
  EXPECT_EQ(line_text[LINE_RULER][3], static_cast<char>(settings.ruler_char));
}

TEST_F(Dispatch, UpdateRedrawsEverythingEvenWithAKeyWaiting) {
  numbered_buffer();
  redraw_window();
  redraw_rows(REDRAW_FINISH, 0, 0);
  const std::string bottom = screen_text(settings.screen_last_row);
  for (int row = screen.window_top_row; row <= settings.screen_last_row; ++row) {
    move_cursor(0, row);
    clear_to_eol();
  }
  screen.pending_key = 'k';
  dispatch_high(CMD_UPDATE);
  EXPECT_EQ(screen_text(settings.screen_last_row), bottom);
  EXPECT_EQ(row_valid[0], 0);  // the reserved rows wait for the next idle moment
  screen.pending_key = 0;
}

TEST_F(Dispatch, NumberedMarksAndMacrosRunTheirCodeOnlyForANumberInRange) {
  numbered_buffer();
  const std::int32_t here = current_buffer.cursor_offset;
  const auto marks = current_buffer.marks;
  for (const char* refused : {"0", "10", ""}) {
    answer_prompt(refused);
    dispatch_high(CMD_MARK_PLACE);
    EXPECT_EQ(current_buffer.marks, marks) << refused;
  }
  answer_prompt("3");
  dispatch_high(CMD_MARK_PLACE);  // runs 66, "place mark 3"
  EXPECT_EQ(current_buffer.marks[3], here);
  text_start();
  answer_prompt("3");
  dispatch_high(CMD_MARK_GOTO);  // runs 76, "go to mark 3"
  EXPECT_EQ(current_buffer.cursor_offset, here);
  const auto nothing_ran = [] { return last_waiting_message().find("Command not implemented") == std::string::npos; };
  for (const char* refused : {"10", ""}) {
    answer_prompt(refused);
    dispatch_high(CMD_MACRO_PLAY);
    EXPECT_TRUE(nothing_ran()) << refused;
  }
  answer_prompt("0");
  dispatch_high(CMD_MACRO_STORE);  // macro 0 is the tenth: 131
  EXPECT_EQ(macro_status.recording, 0);
}

TEST_F(Dispatch, DeletePartGoesThroughTheDeletionBufferAndBack) {
  fresh_store("one\ntwo\nthree\n");
  goto_offset(4);
  key_script({kEnter, kCtrlY, '1', kEnter});  // the list opens on "No of lines"; 1 line
  EXPECT_EQ(dispatch_low(CMD_DELETE_PART), 1);
  EXPECT_EQ(buffer_text(), "one\nthree\n");
  EXPECT_EQ(current_buffer.cursor_offset, 4);
  dispatch_high(CMD_RESTORE);
  EXPECT_EQ(buffer_text(), "one\ntwo\nthree\n");
  key_script({kEsc});  // the list left
  EXPECT_EQ(dispatch_low(CMD_DELETE_PART), 0);
  EXPECT_EQ(buffer_text(), "one\ntwo\nthree\n");
}

TEST_F(Dispatch, EditSavesTheBufferAndLoadsTheNamedFile) {
  put("a.c", "alpha\r\n");
  put("b.c", "beta\r\n");
  ASSERT_EQ(load("a.c"), 1);
  insert_or_report("new ", 4);
  answer_prompt("b.c");
  EXPECT_EQ(dispatch_low(CMD_EDIT_FILE), 1);
  EXPECT_EQ(get("a.c"), "new alpha\r\n\x1A");
  EXPECT_EQ(buffer_text(), "beta\n");
  EXPECT_EQ(std::string(current_buffer.file_name), here_ + "b.c");
  EXPECT_EQ(current_buffer.modified, 0);
  // An empty answer saves and empties the buffer, loading nothing.
  key_script({kCtrlY, kEnter});
  EXPECT_EQ(dispatch_low(CMD_EDIT_FILE), 1);
  EXPECT_EQ(buffer_text(), "");
  EXPECT_EQ(current_buffer.has_file, 0);
}

TEST_F(Dispatch, ReadInsertsTheFileOrSaysItCannotBeFound) {
  put("part.txt", "inserted\r\n");
  fresh_store("before\n");
  answer_prompt("part.txt");
  EXPECT_EQ(dispatch_low(CMD_READ_FILE), 1);
  EXPECT_EQ(buffer_text(), "inserted\nbefore\n");
  EXPECT_EQ(current_buffer.modified, 1);
  answer_prompt("none");
  EXPECT_EQ(dispatch_low(CMD_READ_FILE), 0);
  EXPECT_EQ(standin_log().back(), "error 11");
  EXPECT_EQ(buffer_text(), "inserted\nbefore\n");
}

TEST_F(Dispatch, ConfigureCancelledAtTheQuestionsTakesItsRequestBack) {
  SharedArea area;
  ASSERT_TRUE(area.create(kLauncherAreaBytes));
  area_init(area.bytes(), area.size());
  setenv("NIB_LAUNCHER", area.location(), 1);
  dos_init();
  launcher_check();
  fresh_store("changed\n");
  current_buffer.modified = 1;
  ask_script({'n'});  // "Buffer changed - y to save": no, so editing goes on
  EXPECT_EQ(dispatch_low(CMD_CONFIGURE), 0);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"ask 20 1"});
  EXPECT_EQ(area.bytes()[LAUNCHER_STATUS_AT], LAUNCHER_IDLE);  // a later Exit runs nothing
  EXPECT_EQ(area.bytes()[LAUNCHER_COMMAND_AT], 0);
  EXPECT_EQ(buffer_text(), "changed\n");
  unsetenv("NIB_LAUNCHER");
  dos_init();
  launcher_check();
}

}  // namespace
}  // namespace nib::test
