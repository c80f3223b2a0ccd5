// Macros and the key log inside key input, on the headless screen: what
// get_input answers while a macro plays and repeats, what stops it, the
// 64-value limit, and the key log's bytes read and written.
#include "nib/commands/macros.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/macro_values.h"
#include "nib/base/settings.h"
#include "nib/commands/key_log.h"
#include "nib/core/editor.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_faults.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/video.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/standin_log.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

void set_macro(int k, const std::vector<int>& values) {
  MacroBytes& m = settings.macros[static_cast<std::size_t>(k)];
  m.fill(0);
  for (std::size_t i = 0; i < values.size(); ++i) set_macro_value(m, static_cast<int>(i), values[i]);
}

std::vector<int> macro_values(int k) {
  std::vector<int> values;
  for (int i = 0; i < kMacroValues; ++i) {
    const int v = macro_value(settings.macros[static_cast<std::size_t>(k)], i);
    if (v == 0) break;
    values.push_back(v);
  }
  return values;
}

class Macros : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test's files in a directory of its own: ctest runs them side by side.
    char tmpl[] = "/tmp/nXXXXXX";
    dir_ = mkdtemp(tmpl);
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    dos_init();
    settings = kDefaultSettings;
    open_message_screen();
    fresh_store("text\n");
    install_hooks();
    screen.reset();
  }
  void TearDown() override {
    close_key_logs();
    clear_interrupt_flag();
    dos_faults_clear();
    store_release();
    close_message_screen();
    standin_log().clear();
    std::filesystem::current_path(old_cwd_);
    dos_init();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, old_cwd_;
  // get_input's answers while a macro plays (its 0s left out).
  static std::vector<int> played() {
    std::vector<int> values;
    for (int guard = 0; macro_status.playing && guard < 1000; ++guard) {
      if (const int v = get_input(INPUT_EDIT)) values.push_back(v);
    }
    return values;
  }
};

// The status line's macro mark, as last composed.
char status_mark() { return line_text[LINE_STATUS][16]; }

TEST_F(Macros, PlaybackAnswersTheValuesForEveryRepeatThenStops) {
  set_macro(1, {'a', -CMD_UP, 'b'});
  EXPECT_EQ(start_playback(1, 2), 1);
  EXPECT_TRUE(macro_status.playing);
  EXPECT_EQ(status_mark(), 'P');
  EXPECT_EQ(played(), (std::vector<int>{'a', -CMD_UP, 'b', 'a', -CMD_UP, 'b', 'a', -CMD_UP, 'b'}));
  EXPECT_FALSE(macro_status.playing);
  EXPECT_EQ(status_mark(), ' ');
  macro_store_command(CMD_MACRO_STORE_10);
  EXPECT_EQ(status_mark(), '0');
  macro_store_command(CMD_MACRO_STORE_10);
  EXPECT_EQ(status_mark(), ' ');
  // An empty macro plays nothing, however often.
  set_macro(2, {});
  EXPECT_EQ(start_playback(2, 5), 0);
  EXPECT_FALSE(macro_status.playing);
}

TEST_F(Macros, AKeyReadAheadComesAfterThePlaybackTranslated) {
  set_macro(1, {'a'});
  screen.pending_key = KEYCODE_UP;  // read ahead by a redraw
  start_playback(1, 0);
  EXPECT_EQ(played(), std::vector<int>{'a'});
  EXPECT_EQ(get_input(INPUT_EDIT), -CMD_UP);
}

TEST_F(Macros, AnErrorOrAnInterruptStopsPlaybackAndItsRepeats) {
  set_macro(1, {'a', 'b', 'c'});
  start_playback(1, 3);
  EXPECT_EQ(get_input(INPUT_EDIT), 'a');
  key_script({27});
  show_error(MSG_CANNOT_FIND);
  EXPECT_FALSE(macro_status.playing);
  EXPECT_EQ(screen.pending_key, 0);

  // An interrupt also closes a key-log replay.
  std::ofstream("keys.log", std::ios::binary) << std::string("x\0y\0", 4);
  key_log.log_in = dos_open("keys.log", DOS_READ);
  start_playback(1, 0);
  set_interrupt_flag(INTERRUPT_BREAK);
  key_script({27});
  EXPECT_EQ(check_interrupt(), 1);
  EXPECT_FALSE(macro_status.playing);
  EXPECT_EQ(key_log.log_in, -1);
}

TEST_F(Macros, RecordingKeepsSixtyFourValuesAndDropsTheStoreKey) {
  start_recording(2);
  EXPECT_EQ(macro_status.recording, 2);
  int beeps = headless_beeps();
  start_recording(3);  // already recording: a beep, nothing else
  EXPECT_EQ(macro_status.recording, 2);
  EXPECT_EQ(headless_beeps(), beeps + 1);
  for (int i = 0; i < 10; ++i) record_value('a' + i);
  record_value(-CMD_MACRO_STORE_2);  // the store key that stops it
  stop_recording();
  EXPECT_EQ(macro_values(2), (std::vector<int>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}));

  beeps = headless_beeps();
  start_recording(2);
  for (int i = 0; i < 64; ++i) record_value('x');
  EXPECT_EQ(macro_status.recording, 2);
  record_value('y');  // the 65th: a beep, and the recording ends
  EXPECT_EQ(macro_status.recording, -1);
  EXPECT_EQ(headless_beeps(), beeps + 1);
  EXPECT_EQ(macro_values(2), std::vector<int>(63, 'x'));
}

// The keys a log's bytes give: two bytes each, little-endian; 0 and values
// no keyboard gives are passed over; an odd last byte is no key.
TEST_F(Macros, AKeyLogGivesItsWholeKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<KeyCode> keys;
  };
  std::string many;
  std::vector<KeyCode> many_keys;
  for (int i = 0; i < 700; ++i) {
    many += std::string{static_cast<char>('a' + i % 26), 0};
    many_keys.push_back(static_cast<KeyCode>('a' + i % 26));
  }
  const Case cases[] = {
      {"empty", "", {}},
      {"one byte", "a", {}},
      {"odd length", std::string("a\0\x48\x01z", 5), {'a', 0x148}},
      {"a mouse click", std::string("\xFF\xFF", 2), {-1}},
      {"no keys among them", std::string("\0\0a\0\0\x02\x00\x80" "b\0", 10), {'a', 'b'}},
      {"more than one read", many, many_keys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("keys.log", std::ios::binary) << c.bytes;
    key_log.log_in = dos_open("keys.log", DOS_READ);
    std::vector<KeyCode> keys;
    KeyCode k = 0;
    while (key_taps.key_log_replay(&k)) keys.push_back(k);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(key_taps.key_log_replaying(), 0);
  }
}

TEST_F(Macros, AKeyLogThatCannotBeWrittenEndsWithABeep) {
  key_log.log_out = dos_create("keys.log", DOS_ATTR_NORMAL);
  key_taps.key_log_record(0x15E);
  key_taps.key_log_record('a');
  const int beeps = headless_beeps();
  dos_fault(DosCall::WRITE, 0, ENOSPC, 1);
  key_taps.key_log_record('b');
  EXPECT_EQ(key_log.log_out, -1);
  EXPECT_EQ(headless_beeps(), beeps + 1);
  std::ifstream in("keys.log", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x5E\x01" "a\0", 4));
}

}  // namespace
}  // namespace nib::test
