// The editor in a real terminal, started through the launcher as users
// type it: it takes the alternate screen and gives it back on Alt X; a
// failed launcher run is reported on the shell's screen and a key brings the
// editor back; a terminal narrower than 80 columns is refused; text typed,
// deleted and restored with the default keys is saved byte for byte (with
// its key, then from the File menu), and a second session's save keeps the
// first as the backup.
#include <gtest/gtest.h>

#include <string>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"
#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;

const char kMenuBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";

// The shell line that runs the launcher in `s` and reports how it ended.
std::string launch(const test::Scratch& s, const std::string& args = "") {
  return "printf 'shell text before\\n'; " +
         nib_test::run_and_report(s.dir().string(), "PATH=" + shell_quote(s.path("bin").string()) + ":/usr/bin:/bin " +
                                                        shell_quote(NIB_PATH) + " " + args);
}

TEST(EditorTerminal, TakesTheAlternateScreenAndGivesItBackOnAltX) {
  test::Scratch s;
  s.write("a.c", "int x;\n");
  TmuxSession tmux(launch(s, "a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
  EXPECT_EQ(tmux.screen().find("shell text before"), std::string::npos);

  tmux.send("\x1bx");  // Alt X
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
  const std::string screen = tmux.screen();
  EXPECT_NE(screen.find("shell text before\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(kMenuBar), std::string::npos) << screen;
  EXPECT_EQ(s.read("NIB.CFG").size(), 2902u);
}

TEST(EditorTerminal, FailedLauncherRunIsShownOnTheShellScreenUntilAKey) {
  test::Scratch s;
  Settings cfg = kDefaultSettings;
  cfg.key_map[32 + 60] = 8;  // F2: Configure
  std::string bytes(kCfgFileBytes, '\0');
  encode_settings(cfg, reinterpret_cast<std::uint8_t*>(bytes.data()));
  s.write("NIB.CFG", bytes);
  s.write("bin/qconfig", "#!/bin/sh\necho 'configuration failed'\nexit 1\n", true);

  TmuxSession tmux(launch(s));
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  tmux.send("\x1bOQ");  // F2
  ASSERT_TRUE(tmux.wait_for_text("Error detected: Press a key to return to NIB")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
  EXPECT_NE(tmux.screen().find("configuration failed"), std::string::npos) << tmux.screen();

  tmux.send("x");
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

TEST(EditorTerminal, TypedTextIsSavedAndTheNextSaveKeepsABackup) {
  test::Scratch s;
  {
    TmuxSession tmux(launch(s, "hello.c"));
    ASSERT_TRUE(tmux.ok());
    ASSERT_TRUE(tmux.wait_for_text("NEW FILE")) << tmux.screen();
    // Two lines (the first key takes the note away); Ctrl Y deletes the
    // second and F2 brings it back.
    tmux.send("int x;\rint y;");
    ASSERT_TRUE(tmux.wait_for_text("int y;")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for_text("int x;")) << tmux.screen();
    tmux.send("\x19");
    ASSERT_TRUE(tmux.wait_for_text("     7:   2:  1")) << tmux.screen();  // offset 7, line 2, column 1
    EXPECT_EQ(tmux.screen().find("int y;"), std::string::npos) << tmux.screen();
    tmux.send("\x1bOQ");  // F2
    ASSERT_TRUE(tmux.wait_for_text("int y;")) << tmux.screen();
    tmux.send("\x1b[1;2S");  // Shift F4: save
    nib_test::wait_for_file_text(s.path("hello.c").string(), "int y;");
    tmux.send("\x1bx");  // Alt X
    ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  }
  EXPECT_EQ(s.read("hello.c"), "int x;\nint y;\n");  // a new file is a Unix file
  EXPECT_FALSE(std::filesystem::exists(s.path("hello.bak")));
  {
    TmuxSession tmux(launch(s, "hello.c"));
    ASSERT_TRUE(tmux.ok());
    ASSERT_TRUE(tmux.wait_for_text("int y;")) << tmux.screen();
    tmux.send("// ");
    ASSERT_TRUE(tmux.wait_for_text("// int x;")) << tmux.screen();
    tmux.send("\x1b" "f");  // Alt F: the bar with File pulled down
    ASSERT_TRUE(tmux.wait_for_text("Save file and edit new")) << tmux.screen();  // the help of its first item
    tmux.send("s");  // File Save
    nib_test::wait_for_file_text(s.path("hello.c").string(), "// int x;");
    tmux.send("\x1bx");
    ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  }
  EXPECT_EQ(s.read("hello.c"), "// int x;\nint y;\n");
  EXPECT_EQ(s.read("hello.bak"), "int x;\nint y;\n");
}

TEST(EditorTerminal, TerminalOf60ColumnsIsRefusedWithAClearMessage) {
  test::Scratch s;
  TmuxSession tmux(launch(s, "a.c"), 60, 25);
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text("editor ended 1")) << tmux.screen();
  const std::string screen = tmux.screen();  // the pane wraps the message after "rows;"
  EXPECT_NE(screen.find("The terminal is 60 columns by 25 rows;"), std::string::npos) << screen;
  EXPECT_NE(screen.find("NIB needs at least 80 columns by 25 rows."), std::string::npos) << screen;
  EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
  EXPECT_FALSE(std::filesystem::exists(s.path("NIB.CFG")));
}

}  // namespace
}  // namespace nib
