// Key input on the headless screen with the default key map: translate_key
// in every mode, get_input's deferred commands, sticky cancel, macro
// playback and recording, the key log, the idle drawing before it blocks,
// and check_interrupt.
#include "nib/screen/key_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/screen/key_taps.h"
#include "tests/nib/standins.h"
#include "tests/nib/standin_log.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/video.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

constexpr KeyCode kAltS = 0x11F;   // Search menu (56)
constexpr KeyCode kAlt1 = 0x178;   // buffer 1 (125)
constexpr KeyCode kF1 = 0x13B;     // help (152)
constexpr KeyCode kUp = 0x148;     // cursor up (98)
constexpr KeyCode kCtrlO = 15;     // unbound

class KeyInput : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = kDefaultSettings;
    open_message_screen();
    fresh_store("some text\n");
    install_hooks();
    reset_input();
  }
  void TearDown() override {
    reset_input();
    store_release();
    close_message_screen();
  }
  static void reset_input() {
    reset_editor_state();
    clear_interrupt_flag();
    key_log_standin_macro({});
    key_log_standin_replay({});
    key_log_standin_record(false);
    reset_key_taps();
  }
  static void keys(const std::vector<KeyCode>& ks) {
    for (KeyCode k : ks) headless_push_key(k);
  }
};

TEST_F(KeyInput, TranslateKeyFollowsTheModeAndTheMenuDepth) {
  struct Case {
    KeyCode key;
    int mode;
    int depth;
    int value;
    int deferred;  // the command value pushed, or 0
  };
  const Case cases[] = {
      {'a', INPUT_EDIT, 0, 'a', 0},
      {0xE9, INPUT_PROMPT, 0, 0xE9, 0},
      {27, INPUT_EDIT, 0, -CMD_MENU_BAR, 0},                     // Esc opens the menu bar in the text
      {27, INPUT_PROMPT, 0, INPUT_CANCEL, 0},
      {27, INPUT_MENU, 1, INPUT_CANCEL, 0},
      {27, INPUT_WAIT, 0, INPUT_CANCEL, 0},
      {19, INPUT_EDIT, 0, -CMD_LEFT, 0},                         // Ctrl S: left
      {19, INPUT_MENU, 1, 'S', 0},                               // in a menu a control key is its letter
      {kCtrlO, INPUT_MENU, 1, 'O', 0},
      // but Enter, Ctrl Enter and Backspace keep their commands
      {13, INPUT_MENU, 1, -CMD_NEWLINE, 0},
      {10, INPUT_MENU, 1, -CMD_NEWLINE, 0},
      {8, INPUT_MENU, 1, -CMD_BACKSPACE, 0},
      {kCtrlO, INPUT_EDIT, 0, INPUT_NOTHING, 0},
      {kUp, INPUT_EDIT, 0, -CMD_UP, 0},
      {kAltS, INPUT_EDIT, 0, -CMD_MENU_SEARCH, 0},
      {kAltS, INPUT_PROMPT, 1, INPUT_CANCEL, -CMD_MENU_SEARCH},  // inside a menu: closes it, runs after
      {kAlt1, INPUT_MENU, 2, INPUT_CANCEL, -CMD_BUFFER_1},
      {kAlt1, INPUT_PROMPT, 0, -CMD_BUFFER_1, 0},                // a prompt from the text: line input decides
      {kF1, INPUT_MENU, 1, -CMD_HELP, 0},                        // other commands are not deferred
      {KEYCODE_EXTENDED, INPUT_EDIT, 0, INPUT_NOTHING, 0},       // the empty key Ctrl-Break leaves
      {-1, INPUT_MENU, -1, INPUT_MOUSE_CANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key) + " mode " + std::to_string(c.mode));
    screen.deferred.count = 0;
    screen.menu_depth = c.depth;
    EXPECT_EQ(translate_key(c.key, c.mode), c.value);
    EXPECT_EQ(screen.deferred.count, c.deferred != 0 ? 1 : 0);
    if (c.deferred != 0) {
      EXPECT_EQ(screen.deferred.values[0], c.deferred);
    }
  }
}

TEST_F(KeyInput, DeferredCommandsComeFirstLastPushedFirst) {
  keys({'k'});
  screen.menu_depth = 1;
  EXPECT_EQ(translate_key(kAltS, INPUT_PROMPT), INPUT_CANCEL);
  defer_input(-CMD_MENU_COMPILE);
  screen.menu_depth = 0;
  EXPECT_EQ(get_input(INPUT_EDIT), -CMD_MENU_COMPILE);
  EXPECT_EQ(get_input(INPUT_MENU), -CMD_MENU_SEARCH);  // in any mode, untranslated
  EXPECT_EQ(get_input(INPUT_EDIT), 'k');
  for (int i = 0; i < kDeferredMax + 3; ++i) defer_input(-(60 - i % 10));
  EXPECT_EQ(screen.deferred.count, kDeferredMax);  // the rest is dropped
}

TEST_F(KeyInput, AnInterruptCancelsEveryNestedReadUntilTheTextReadsAgain) {
  struct Case {
    std::int16_t flag;
    const char* shown;
  };
  for (const Case& c : {Case{INTERRUPT_BREAK, "error 39"}, Case{INTERRUPT_CRITICAL, "error 86"}}) {
    SCOPED_TRACE(c.shown);
    standin_log().clear();
    set_interrupt_flag(c.flag);
    EXPECT_EQ(get_input(INPUT_PROMPT), INPUT_CANCEL);
    EXPECT_EQ(standin_log(), std::vector<std::string>{c.shown});  // shown once, Esc pressed
    EXPECT_EQ(interrupt_flag(), 0);
    keys({'a', 'b'});
    EXPECT_EQ(get_input(INPUT_MENU), INPUT_CANCEL);  // sticky: no key is read
    EXPECT_EQ(get_input(INPUT_PROMPT), INPUT_CANCEL);
    EXPECT_EQ(headless_keys_left(), 2);
    EXPECT_EQ(get_input(INPUT_EDIT), 'a');  // the text reads again: cleared
    EXPECT_EQ(get_input(INPUT_PROMPT), 'b');
  }
  // In the main loop the cancel comes too; waiting for Esc goes on waiting.
  set_interrupt_flag(INTERRUPT_BREAK);
  EXPECT_EQ(get_input(INPUT_EDIT), INPUT_CANCEL);
  set_interrupt_flag(INTERRUPT_BREAK);
  key_script({27, 'c'});  // Esc ends the report
  EXPECT_EQ(get_input(INPUT_WAIT), 'c');
}

TEST_F(KeyInput, CheckInterruptReportsOnceAndStopsPlaybackAndReplay) {
  EXPECT_EQ(check_interrupt(), 0);
  EXPECT_TRUE(standin_log().empty());
  key_log_standin_macro({-CMD_UP, -CMD_UP});
  key_log_standin_replay({'r'});
  screen.pending_key = 'p';
  set_interrupt_flag(INTERRUPT_BREAK);
  EXPECT_EQ(check_interrupt(), 1);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 39"});
  EXPECT_FALSE(macro_status.playing);
  EXPECT_EQ(key_taps.key_log_replaying(), 0);
  EXPECT_EQ(screen.pending_key, 0);
  // A Ctrl-Break while the report waits for Esc is not reported again.
  standin_log().clear();
  headless_on_starve([]() -> KeyCode {
    set_interrupt_flag(INTERRUPT_BREAK);
    return 27;
  });
  set_interrupt_flag(INTERRUPT_CRITICAL);
  EXPECT_EQ(check_interrupt(), 1);
  EXPECT_EQ(interrupt_flag(), 0);
  EXPECT_EQ(check_interrupt(), 0);
}

TEST_F(KeyInput, MacroEntriesAreAnsweredUntranslatedWithAnIdleStepFirst) {
  keys({'k'});
  key_log_standin_macro({-CMD_UP, 'x', -CMD_DOWN});
  EXPECT_EQ(get_input(INPUT_EDIT), INPUT_NOTHING);
  EXPECT_EQ(get_input(INPUT_EDIT), -CMD_UP);
  EXPECT_EQ(get_input(INPUT_PROMPT), 'x');
  EXPECT_EQ(get_input(INPUT_EDIT), -CMD_DOWN);
  EXPECT_FALSE(macro_status.playing);  // its end stopped playback
  EXPECT_EQ(get_input(INPUT_EDIT), 'k');
}

TEST_F(KeyInput, RecordingTakesResultsAndTheLogTakesKeysButNotReplayedOnes) {
  key_log_standin_record(true);
  keys({kCtrlO, 'a', kUp});
  EXPECT_EQ(get_input(INPUT_EDIT), 'a');  // the unbound key is passed over
  EXPECT_EQ(get_input(INPUT_EDIT), -CMD_UP);
  key_log_standin_replay({'r', kUp});
  keys({'z'});
  EXPECT_EQ(get_input(INPUT_EDIT), 'r');
  EXPECT_EQ(get_input(INPUT_EDIT), -CMD_UP);
  EXPECT_EQ(get_input(INPUT_EDIT), 'z');  // the replay ran out: the keyboard again
  EXPECT_EQ(key_log_standin_macro_recorded(), (std::vector<int>{'a', -CMD_UP, 'r', -CMD_UP, 'z'}));
  EXPECT_EQ(key_log_standin_log_recorded(), (std::vector<KeyCode>{kCtrlO, 'a', kUp, 'z'}));
}

// What the screen held when get_input first had to wait for a key.
bool rows_left_when_waiting = true;
std::string status_when_waiting;

TEST_F(KeyInput, EverythingIsDrawnBeforeItWaitsButAWaitingKeyComesFirst) {
  fresh_store(std::string(30, 'x') + "\nline two\n");
  redraw_rows(REDRAW_MARK, screen.window_top_row, settings.screen_last_row);
  keys({'a'});
  EXPECT_EQ(get_input(INPUT_EDIT), 'a');
  EXPECT_TRUE(text_rows_pending());  // a key was waiting: nothing drawn yet
  headless_on_starve([]() -> KeyCode {
    rows_left_when_waiting = text_rows_pending() != 0;
    status_when_waiting = screen_text(1);
    return 'b';
  });
  EXPECT_EQ(get_input(INPUT_EDIT), 'b');
  EXPECT_FALSE(rows_left_when_waiting);
  EXPECT_EQ(screen_text(screen.window_top_row), std::string(30, 'x'));
  EXPECT_EQ(screen_text(screen.window_top_row + 1), "line two");
  EXPECT_EQ(status_when_waiting.substr(0, 17), "     0:   1:  1  ");
}

}  // namespace
}  // namespace nib::test
