// Search and replace in a real terminal, under tmux, with the default keys:
// Shift F7 sets the pattern, F7 and F8 go on forward and back, Alt G
// replaces globally in the direction of the last search (after which F7
// offers to go on replacing), and the saved file holds exactly the replaced
// text.
#include <gtest/gtest.h>

#include <string>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;

const char kMenuBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";
const char kShiftF7[] = "\x1b[18;2~", kF7[] = "\x1b[18~", kF8[] = "\x1b[19~", kAltG[] = "\x1bg";
const char kShiftF4[] = "\x1b[1;2S", kAltX[] = "\x1bx";

TEST(SearchTerminal, FindGoOnBothWaysReplaceGloballyAndSave) {
  test::Scratch s;
  s.write("a.c", "foo bar\nfoo(foo);\nreturn foo;\n");
  TmuxSession tmux(nib_test::run_and_report(s.dir().string(), "PATH= " + shell_quote(NIBEDIT_PATH) + " a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("return foo;")) << tmux.screen();

  tmux.send(kShiftF7);
  ASSERT_TRUE(tmux.wait_for_text("String to search for :")) << tmux.screen();
  tmux.send("foo\r");
  // The status line: offset, line and column of the cursor.
  const struct {
    const char* keys;
    const char* status;
  } steps[] = {
      {kF7, "     8:   2:  1"},     // the foo at the cursor is passed over
      {kF7, "    12:   2:  5"},
      {kF8, "     8:   2:  1"},     // backward now
      {kAltG, nullptr},
      {"baz\r", "     0:   1:  1"},  // this one and the one before it
      {kF7, "Continue replacement without asking (y/n)"},  // still replacing
      {"n", "    12:   2:  5"},
      {kAltG, nullptr},
      {"\r", "    28:   3: 11"},     // "baz" offered; this one and the one after it
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.status != nullptr ? step.status : "Change globally to");
    tmux.send(step.keys);
    ASSERT_TRUE(tmux.wait_for_text(step.status != nullptr ? step.status : "Change globally to :")) << tmux.screen();
  }
  EXPECT_NE(tmux.screen().find("baz(baz);"), std::string::npos) << tmux.screen();
  tmux.send(kShiftF4);
  nib_test::wait_for_file_text(s.path("a.c").string(), "return baz;");
  tmux.send(kAltX);
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  EXPECT_EQ(s.read("a.c"), "baz bar\nbaz(baz);\nreturn baz;\n");
}

}  // namespace
}  // namespace nib
