// The message table, and messages that wait: errors, questions, the bad
// switch note, and the prompt over the file pick list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/screen/key_taps.h"
#include "tests/nib/standins.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/video.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "tests/nib/help_file_fixture.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/screen/screen_rows.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

constexpr KeyCode kEnter = 13, kEsc = 27, kUp = 0x148;

TEST(MessageTable, TextsAreTheEditorsOwn) {
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {
      {MSG_EMPTY, ""},
      {MSG_FILE_TO_EDIT, "File to edit"},
      {MSG_LOADING, "Loading file "},
      {MSG_SAVE_OR_ABANDON, "Buffer changed - y to save (q to abandon changes)"},
      {MSG_EMPTY_MARKER, " ----EMPTY---- "},
      {MSG_PRESS_ESC, " : Press Esc "},
      {MSG_PRESS_ANY_KEY, " : Press any key "},
      {MSG_MULTIPLE_C, "Cant use -c with multiple files"},
      {MSG_PICK_FILE, "Select file to edit, or press Escape to re-enter file name"},
      {MSG_NO_LAUNCHER, "NIB.COM not used: Cannot run external utilities"},
      {MSG_WORD_IT, "It"},
      {-1, ""},
      {kMessageCount, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(message_text(c.id), c.text) << c.id;
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    open_default_screen();
  }
  void TearDown() override {
    reset_key_taps();
    clear_interrupt_flag();
    close_message_screen();
  }
};

TEST_F(Messages, AskAnswers) {
  struct Case {
    std::vector<KeyCode> keys;
    int answer;
  };
  const Case cases[] = {
      {{kEnter}, answer_yes}, {{kEsc}, 27}, {{'Y'}, answer_yes}, {{kUp}, answer_no}, {{'q'}, answer_quit},
      {{'7'}, '7'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SetUp();
    key_script(c.keys);
    EXPECT_EQ(ask(MSG_REPLACE_THIS), c.answer);
    EXPECT_EQ(last_waiting_message(), "Replace (y/n) : Press any key");
    EXPECT_EQ(headless_beeps(), 1);
    EXPECT_EQ(screen_text(screen.message_row), "");  // the question is gone
    TearDown();
  }
}

TEST_F(Messages, CommandKeyDuringPlaybackStopsTheMacroAndAsksAgain) {
  key_log_standin_macro({-CMD_UP, -CMD_UP});  // a macro playing Up, Up
  key_script({'y'});
  EXPECT_EQ(ask(MSG_OVERWRITE), answer_yes);
  EXPECT_FALSE(macro_status.playing);
  EXPECT_EQ(screens_at_waits().size(), 1u);  // the macro's values took no key; the answer did
  EXPECT_EQ(headless_beeps(), 1);  // no second beep
}

TEST_F(Messages, ErrorWaitsForEscOnly) {
  macro_standin_playing(1);
  key_script({'a', kUp, kEnter, kEsc});
  EXPECT_EQ(show_error(MSG_NOT_IMPLEMENTED), 0);
  ASSERT_EQ(screens_at_waits().size(), 4u);
  EXPECT_EQ(last_waiting_message(), "Command not implemented : Press Esc");
  EXPECT_EQ(headless_beeps(), 1);
  EXPECT_FALSE(macro_status.playing);
  EXPECT_EQ(screen_text(screen.message_row), "");
  // The hardware cursor waited at the edit cursor.
  EXPECT_EQ(headless_cursor_row(), 2);
  EXPECT_EQ(headless_cursor_col(), 0);
}

TEST_F(Messages, PendingInterruptIsReportedInsteadOfTheError) {
  set_interrupt_flag(INTERRUPT_BREAK);  // the check show_error makes first finds one
  EXPECT_EQ(show_error(MSG_NOT_FOUND), 0);
  ASSERT_EQ(screens_at_waits().size(), 1u);  // only the report waited
  EXPECT_EQ(last_waiting_message(), "Command interrupted : Press Esc");
  EXPECT_EQ(headless_beeps(), 1);
  set_interrupt_flag(INTERRUPT_BREAK);  // the report itself waits with its text up
  EXPECT_EQ(check_interrupt(), 1);
  EXPECT_EQ(screens_at_waits().size(), 2u);
  EXPECT_EQ(last_waiting_message(), "Command interrupted : Press Esc");
}

TEST_F(Messages, BadSwitchBeepsAndOpensTheHelpWhichTheKeyCloses) {
  HelpFile help;
  help.write_pages({"hidden\nA page without references\n"});
  fresh_store("text\n");  // which the window shows again when the help closes
  key_script({'x'});  // the key that leaves the help
  EXPECT_EQ(show_bad_switch("Z"), 0);
  EXPECT_EQ(headless_beeps(), 1);
  ASSERT_EQ(screens_at_waits().size(), 1u);
  // The page covers the window, the message row (its first row) too.
  EXPECT_EQ(last_waiting_message(), "A page without references");
  EXPECT_EQ(screen.message_claim, -1);
  EXPECT_EQ(screen_text(screen.message_row), "text");
  store_release();
}

TEST_F(Messages, PromptAtLeavesTheTextAndPutsTheCursorOnTheMessageRow) {
  prompt_at(7, MSG_PICK_FILE);
  EXPECT_EQ(screen_text(screen.message_row), "Select file to edit, or press Escape to re-enter file name");
  EXPECT_EQ(screen.message_claim, -1);
  display_flush();
  EXPECT_EQ(headless_cursor_row(), screen.message_row);
  EXPECT_EQ(headless_cursor_col(), 7);
}

}  // namespace
}  // namespace nib::test
