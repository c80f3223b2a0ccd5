// The editor in terminals as users have them, under tmux: resized to a
// size that cannot hold the screen and back; of a type that cannot address
// the cursor, or unknown; one that has not reported the mouse yet; and a
// line of 70,000 characters, wider than 16-bit columns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::screen_row;
using nib_test::shell_quote;
using nib_test::TmuxSession;
using nib_test::wait_until;

const char kMenuBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";

// The shell line that runs the editor on `args` in `s`, with `env` before
// it, and reports how it ended.
std::string editing(const test::Scratch& s, const std::string& args, const std::string& env = "") {
  return nib_test::run_and_report(s.dir().string(), env + " PATH= " + shell_quote(NIBEDIT_PATH) + " " + args);
}

TEST(TerminalShapes, AResizeRedrawsEverythingAndATooSmallTerminalWaitsUnderOneLine) {
  test::Scratch s;
  std::string text;
  for (int n = 1; n <= 30; ++n) text += "line " + std::to_string(n) + "\n";
  s.write("a.c", text);
  TmuxSession tmux(editing(s, "a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("line 23")) << tmux.screen();

  tmux.tmux("resize-window -t 0 -x 30 -y 5");
  EXPECT_TRUE(tmux.wait_for_text("NIB needs 80x25 (now 30x5)")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("line 1"), std::string::npos) << tmux.screen();
  tmux.send("X");  // waits for the screen
  tmux.tmux("resize-window -t 0 -x 80 -y 25");
  // Every row is back: the bar, the status line, all 23 text rows.
  auto whole = [](const std::string& screen) {
    bool all = screen_row(screen, 0).rfind(kMenuBar, 0) == 0 && screen_row(screen, 1).rfind("     1:   1:  2", 0) == 0 &&
               screen_row(screen, 2).rfind("Xline 1", 0) == 0;
    for (int n = 2; n <= 23; ++n) all = all && screen_row(screen, n + 1).rfind("line " + std::to_string(n), 0) == 0;
    return all;
  };
  EXPECT_TRUE(wait_until([&] { return whole(tmux.screen()); })) << tmux.screen();

  // A bigger terminal shows the screen whole in its top left corner; one
  // row too few is too small again.
  tmux.tmux("resize-window -t 0 -x 100 -y 30");
  EXPECT_TRUE(wait_until([&] { return screen_row(tmux.screen(), 24).rfind("line 23", 0) == 0 && screen_row(tmux.screen(), 24).size() == 100; })) << tmux.screen();
  EXPECT_EQ(screen_row(tmux.screen(), 25).find_first_not_of(' '), std::string::npos) << tmux.screen();
  tmux.tmux("resize-window -t 0 -x 80 -y 24");
  EXPECT_TRUE(tmux.wait_for_text("NIB needs 80x25 (now 80x24)")) << tmux.screen();
  tmux.tmux("resize-window -t 0 -x 80 -y 25");
  EXPECT_TRUE(tmux.wait_for_text("line 23")) << tmux.screen();
  tmux.send("\x1bx");  // Alt X: the changed buffer asks first
  EXPECT_TRUE(tmux.wait_for_text("Buffer changed")) << tmux.screen();
  tmux.send("q");
  EXPECT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

TEST(TerminalShapes, ATerminalThatCannotAddressTheCursorIsRefusedAtStartUp) {
  struct Case {
    const char* term;
    const char* first_line;
  };
  const Case cases[] = {
      {"dumb", "The terminal type \"dumb\" cannot move the cursor;"},
      {"no-such-terminal", "The terminal type \"no-such-terminal\" is not known;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    test::Scratch s;
    s.write("a.c", "int x;\n");
    TmuxSession tmux(editing(s, "a.c", std::string("TERM=") + c.term));
    ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
    ASSERT_TRUE(tmux.wait_for_text("editor ended 1")) << tmux.screen();
    const std::string screen = tmux.screen();
    EXPECT_NE(screen.find(std::string(c.first_line) +
                          "\nNIB needs a terminal that can show a screen (TERM=xterm-256color, for one).\neditor ended 1"),
              std::string::npos)
        << screen;
    EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
    EXPECT_EQ(s.read("a.c"), "int x;\n");
  }
}

TEST(TerminalShapes, TheMousePointerIsDrawnOnlyOnceTheTerminalHasReportedIt) {
  test::Scratch s;
  s.write("a.c", "int x;\n");
  TmuxSession tmux(editing(s, "a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  // The rows below the text are all alike: no pointer at the centre.
  auto alike = [](const std::string& coloured) {
    bool all = screen_row(coloured, 2).find("int x;") != std::string::npos;
    for (int row = 5; row < 25; ++row) all = all && screen_row(coloured, row) == screen_row(coloured, 4);
    return all;
  };
  EXPECT_TRUE(wait_until([&] { return alike(tmux.screen(true)); })) << tmux.screen(true);
  std::string coloured;
  tmux.send("\x1b[<35;41;13M");  // the pointer moved to column 40, row 12
  EXPECT_TRUE(wait_until([&] { return screen_row(tmux.screen(true), 12) != screen_row(tmux.screen(true), 11); }));
  coloured = tmux.settled_screen(true);
  EXPECT_EQ(screen_row(coloured, 13), screen_row(coloured, 11));
  tmux.send("\x1bx");
  EXPECT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

TEST(TerminalShapes, EndOnALineOf70000CharactersShowsItsColumnAndEveryRowAtThatOffset) {
  auto pattern = [](int n, char first, int kinds) {
    std::string line;
    for (int c = 0; c < n; ++c) line += static_cast<char>(first + c % kinds);
    return line;
  };
  const std::string digits = pattern(70000, '0', 10), letters = pattern(70040, 'a', 26);
  test::Scratch s;
  s.write("a.c", "short\n" + digits + "\n" + letters + "\n");
  TmuxSession tmux(editing(s, "a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  tmux.send("\x1b[B");  // Down to the long line
  tmux.send("\x1b[F");  // End
  ASSERT_TRUE(tmux.wait_for_text(" 70006:   2:70001")) << tmux.screen();
  // The window shows the columns from left_col = 70000 - the cursor's
  // screen column, the same for every row.
  const int left = 70000 - std::stoi(tmux.query("#{cursor_x}"));
  EXPECT_EQ(left % 16, 0);
  auto shown_from_left = [&](const std::string& screen) {
    return screen_row(screen, 2).find_first_not_of(' ') == std::string::npos &&  // "short" is left of it
           screen_row(screen, 3).substr(0, 70000 - left) == digits.substr(static_cast<std::size_t>(left)) &&
           screen_row(screen, 4) == letters.substr(static_cast<std::size_t>(left), 80);
  };
  EXPECT_TRUE(wait_until([&] { return shown_from_left(tmux.screen()); })) << tmux.screen();
  tmux.send("\x1bx");
  EXPECT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

}  // namespace
}  // namespace nib
