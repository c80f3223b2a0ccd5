// The reserved rows and a message in a real terminal: the highlighting of
// the bar and the status line reaches the terminal as colours, and an error
// over the first text row goes again on Esc, giving the row back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"
#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;

const char kBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5  NIB V3.00";
const char kNoLauncher[] = "NIB.COM not used: Cannot run external utilities : Press Esc";

TEST(RowsTerminal, BarStatusAndAnErrorThatGoesOnEsc) {
  test::Scratch s;
  Settings cfg = kDefaultSettings;
  cfg.key_map[32 + 60] = 8;  // F2: Configure, which needs the launcher
  std::string bytes(kCfgFileBytes, '\0');
  encode_settings(cfg, reinterpret_cast<std::uint8_t*>(bytes.data()));
  s.write("NIB.CFG", bytes);
  s.write("a.c", "int x;\n");
  TmuxSession tmux("cd " + shell_quote(s.dir().string()) + " && PATH= " + shell_quote(NIBEDIT_PATH) +
                   " a.c");
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();
  const std::string screen = tmux.settled_screen();
  const std::string status = screen.substr(screen.find('\n') + 1, 80);
  EXPECT_EQ(status.substr(0, 26), "     0:   1:  1   INSERT  ");
  EXPECT_EQ(status.substr(status.find_last_not_of(' ') - 5), "\\a.c 1") << status;  // name, », digit

  // Capitals of the bar red on cyan, the rest blue on cyan; the status
  // numbers bright white.
  const std::string colours = tmux.settled_screen(true);
  EXPECT_NE(colours.find("\x1b[31m\x1b[46mF\x1b[34mile"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[97m0\x1b[31m:"), std::string::npos) << colours;

  tmux.send("\x1bOQ");  // F2
  ASSERT_TRUE(tmux.wait_for_text(kNoLauncher)) << tmux.screen();
  const std::string with_error = tmux.screen();
  EXPECT_EQ(with_error.find("     0:   1:"), with_error.find('\n') + 1);  // the status row stays
  tmux.send("x");  // not Esc: the error stays
  tmux.send("\x1b");
  for (int i = 0; i < 50 && tmux.screen().find(kNoLauncher) != std::string::npos; ++i) usleep(100000);
  EXPECT_EQ(tmux.screen().find(kNoLauncher), std::string::npos) << tmux.screen();
  tmux.send("\x1bx");  // Alt X
  EXPECT_TRUE(tmux.wait_for_exit()) << tmux.screen();
}

}  // namespace
}  // namespace nib
