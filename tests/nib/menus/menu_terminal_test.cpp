// The menus in a real terminal, under tmux: Alt F drops File down from the
// bar, the arrows move between the pull-downs, Esc closes them and the text
// under them comes back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;

const char kBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5  NIB V3.00";
const char kFileItem[] = "\u2502 Edit            Shift F3 \u2502";  // │ Edit ... Shift F3 │
const char kMoveItem[] = "\u2502 Left                Home \u2502";
const char kCorner[] = "\u2552";  // ╒

// Waits until the screen no longer holds `text`.
bool wait_gone(TmuxSession& tmux, const std::string& text) {
  for (int i = 0; i < 50; ++i) {
    if (tmux.screen().find(text) == std::string::npos) return true;
    usleep(100000);
  }
  return false;
}

TEST(MenuTerminal, AltFOpensFileArrowsMoveSidewaysEscCloses) {
  test::Scratch s;
  s.write("a.c", "int main(void) { return 0; }\nsecond line of the text\n");
  TmuxSession tmux("cd " + shell_quote(s.dir().string()) + " && PATH= " + shell_quote(NIBEDIT_PATH) + " a.c");
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();

  tmux.send("\x1b" "f");  // Alt F
  ASSERT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
  const std::string file = tmux.screen();
  EXPECT_EQ(file.substr(file.find('\n') + 1).rfind(kCorner, 0), 0u) << file;  // the frame from row 1, column 0
  EXPECT_NE(file.find("\u2502Save file and edit new    \u2502"), std::string::npos) << file;

  tmux.send("\x1b[C");  // Right: Move
  ASSERT_TRUE(tmux.wait_for_text(kMoveItem)) << tmux.screen();
  EXPECT_TRUE(wait_gone(tmux, kFileItem)) << tmux.screen();
  tmux.send("\x1b[D");  // Left: File again
  ASSERT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
  EXPECT_TRUE(wait_gone(tmux, kMoveItem)) << tmux.screen();

  tmux.send("\x1b");  // Esc: the menus close, the text is whole again
  EXPECT_TRUE(wait_gone(tmux, kCorner)) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for_text("int main(void) { return 0; }")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for_text("second line of the text")) << tmux.screen();

  tmux.send("\x1bx");  // Alt X
  EXPECT_TRUE(tmux.wait_for_exit()) << tmux.screen();
}

}  // namespace
}  // namespace nib
