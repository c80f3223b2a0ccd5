// qconfig as users meet it: run on a settings file with a key script, then
// the file compared byte for byte, and the editor started on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"
#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using Image = std::array<std::uint8_t, kCfgFileBytes>;

Image image_of(const Settings& s) {
  Image i;
  encode_settings(s, i.data());
  return i;
}

std::string bytes(const Image& i) { return std::string(i.begin(), i.end()); }

// A file that is not just the defaults: bytes the editor never looks at,
// and leftovers after the end of a name, which an edit of other fields
// must keep.
Settings odd_settings() {
  Settings s = kDefaultSettings;
  s.marker = 0x1234;
  s.reserved_1650.fill(0x5A);
  s.reserved_1472 = 77;
  std::snprintf(s.lib_dir, sizeof s.lib_dir, "%s", "c:\\lib\\");
  s.lib_dir[20] = 'Q';  // after the NUL
  return s;
}

int run_qconfig(const test::Scratch& s, const std::string& keys, std::string* out) {
  s.write("keys", keys);
  return s.run("NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen " QCONFIG_PATH, out);
}

TEST(Qconfig, ChangesOnlyTheFieldsEdited) {
  test::Scratch s;
  s.write("NIB.CFG", bytes(image_of(odd_settings())));
  std::string out;
  // Colours: the box slot's text one colour on; Keys: Ctrl N bound to
  // "save" found by typing; Editing: the right margin at column 60.
  const int status = run_qconfig(s,
                                 "Down Right\n"
                                 "Tab F3 Ctrl N Home\n\"save\"\nEnter\n"
                                 "Tab Down Enter Bksp\n\"60\"\nEnter\n"
                                 "F2 Esc\n",
                                 &out);
  ASSERT_EQ(status, 0) << out;
  Settings want = odd_settings();
  want.colours[COL_MENUBOX] = static_cast<std::uint16_t>((want.colours[COL_MENUBOX] & 0xF0) |
                                                         ((want.colours[COL_MENUBOX] + 1) & 0x0F));
  want.key_map[13] = 1;  // Ctrl N: CMD_SAVE
  want.right_margin = 59;
  EXPECT_EQ(s.read("NIB.CFG"), bytes(image_of(want)));
  EXPECT_NE(s.read("screen").find("Saved to"), std::string::npos) << s.read("screen");

  // The editor started there reads it: Ctrl N saves.
  s.write("a.txt", "");
  s.write("ed.keys", "\"hello\"\nCtrl N\nAlt X\n");
  ASSERT_EQ(s.run("NIB_HEADLESS=ed.keys " NIBEDIT_PATH " a.txt", &out), 0) << out;
  EXPECT_EQ(s.read("a.txt").substr(0, 5), "hello");
}

TEST(Qconfig, LeavingAsksAboutUnsavedChanges) {
  struct Case {
    const char* keys;
    bool saved;
  };
  const Case cases[] = {
      {"Tab Tab Tab Tab Enter Esc n\n", false},   // Flags: overtype on, then leave unsaved
      {"Tab Tab Tab Tab Enter Esc y\n", true},    // saved on the way out
      {"Tab Tab Tab Tab Enter Esc Esc F2 Esc\n", true},  // Esc goes back; F2 saves; nothing left to ask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    test::Scratch s;
    std::string out;
    ASSERT_EQ(run_qconfig(s, c.keys, &out), 0) << out;
    if (!c.saved) {
      EXPECT_FALSE(std::filesystem::exists(s.path("NIB.CFG")));
      continue;
    }
    Settings want = kDefaultSettings;
    want.overtype = 1;
    EXPECT_EQ(s.read("NIB.CFG"), bytes(image_of(want)));
  }
}

TEST(Qconfig, ValuesOutOfRangeAreRefused) {
  struct Case {
    const char* keys;  // after the Editing page's field is chosen and opened
    const char* note;
  };
  const Case cases[] = {
      {"Down Down Enter Bksp\n\"41\"\nEnter Esc\n", "Tab width must be 1 to 40"},
      {"Down Down Enter Bksp\n\"0\"\nEnter Esc\n", "Tab width must be 1 to 40"},
      {"Down Down Enter Bksp\n\"x\"\nEnter Esc\n", "Tab width must be 1 to 40"},
      {"Enter Bksp\n\"256\"\nEnter Esc\n", "Left margin must be 0 to 255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    test::Scratch s;
    std::string out;
    ASSERT_EQ(run_qconfig(s, std::string("Tab Tab\n") + c.keys, &out), 0) << out;
    EXPECT_FALSE(std::filesystem::exists(s.path("NIB.CFG")));  // nothing changed, nothing asked
    EXPECT_NE(s.read("screen").find(c.note), std::string::npos) << s.read("screen");
  }
}

TEST(Qconfig, RefusesAFileOfAnotherSizeOrVersionAndLeavesIt) {
  Image wrong_version = image_of(kDefaultSettings);
  wrong_version[0] = 9;
  const std::string cases[] = {bytes(image_of(kDefaultSettings)).substr(0, kCfgFileBytes - 1),
                               bytes(image_of(kDefaultSettings)) + "x", bytes(wrong_version), ""};
  for (const std::string& file : cases) {
    SCOPED_TRACE(file.size());
    test::Scratch s;
    s.write("NIB.CFG", file);
    std::string out;
    EXPECT_EQ(run_qconfig(s, "F2 Esc\n", &out), 1) << out;
    EXPECT_NE(out.find("left as it is"), std::string::npos) << out;
    EXPECT_EQ(s.read("NIB.CFG"), file);
  }
}

// Configure in the editor: the launcher runs qconfig, and the editor that
// comes back has the new settings.
TEST(QconfigTerminal, ConfigureRunsItAndTheEditorComesBackWithTheChange) {
  test::Scratch s;
  s.write("a.c", "int x;\n");
  nib_test::TmuxSession tmux(nib_test::run_and_report(s.dir().string(), NIB_PATH " a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text("int x;")) << tmux.screen();
  tmux.send("\x1b");  // the menu bar
  tmux.send("f");
  tmux.send("c");
  ASSERT_TRUE(tmux.wait_for_text("settings of the editor")) << tmux.screen();
  // Flags: auto-indent on, saved.
  tmux.send("\t\t\t\t");
  ASSERT_TRUE(tmux.wait_for_text("Overtype")) << tmux.screen();
  tmux.send("\x1b[B\r");
  tmux.send("\x1b[12~");  // F2
  ASSERT_TRUE(tmux.wait_for_text("Saved to")) << tmux.screen();
  tmux.send("\x1b");
  ASSERT_TRUE(tmux.wait_for_text("int x;")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("AUTOINDENT")) << tmux.screen();
}

// Ended from outside while its screen is up: the terminal comes back as it
// was (main screen, no mouse reporting), the file stays as it was, and the
// parent sees the signal.
TEST(QconfigTerminal, AnEndingSignalGivesTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    test::Scratch s;
    const Image before = image_of(odd_settings());
    s.write("NIB.CFG", bytes(before));
    nib_test::TmuxSession tmux(nib_test::run_and_report(
        s.dir().string(), "printf 'shell text before\\n'; sh -c 'echo $$ >pid; exec " QCONFIG_PATH " NIB.CFG'"));
    ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
    ASSERT_TRUE(tmux.wait_for_text("settings of the editor")) << tmux.screen();
    EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
    tmux.send("\t");  // a change, not saved
    for (int i = 0; i < 100 && s.read("pid").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(static_cast<pid_t>(std::stol(s.read("pid"))), sig);
    ASSERT_TRUE(tmux.wait_for_text("editor ended " + std::to_string(128 + sig))) << tmux.screen();
    EXPECT_EQ(tmux.query("#{alternate_on} #{mouse_any_flag}"), "0 0");
    EXPECT_NE(tmux.screen().find("shell text before"), std::string::npos) << tmux.screen();
    EXPECT_EQ(s.read("NIB.CFG"), bytes(before));
  }
}

}  // namespace
}  // namespace nib
