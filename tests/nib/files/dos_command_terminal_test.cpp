// The DOS command in a real terminal: the line typed runs through the shell
// COMSPEC names on the shell's own screen, the key prompt follows, and one
// key brings the editor's screen back cell for cell; an empty line gives the
// interactive shell; a COMSPEC naming nothing gives "COMMAND LOAD ERROR".
#include <gtest/gtest.h>

#include <string>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;

const char kMenuBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";
const char kShiftF6[] = "\x1b[17;2~";  // the DOS command's key
const char kKeyPrompt[] = " : Press any key  : ";

// nibedit on a.c in the scratch directory, with COMSPEC as given (and the
// scratch directory as HOME, which keeps what an editor ended by the test's
// end leaves).
std::string editor_line(const test::Scratch& s, const std::string& comspec) {
  return nib_test::run_and_report(s.dir().string(), "HOME=" + shell_quote(s.dir().string()) + " COMSPEC=" +
                                                        shell_quote(comspec) + " PS1='shell> ' " NIBEDIT_PATH " a.c");
}

// The editor's screen with its colours, once it shows the text.
std::string editor_screen(TmuxSession& tmux) {
  EXPECT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for_text("int x;")) << tmux.screen();
  return tmux.settled_screen(true);
}

TEST(DosCommand, ALineRunsOnTheShellScreenAndAKeyBringsTheEditorBackCellForCell) {
  test::Scratch s;
  s.write("a.c", "int x;\n\tint y;\n");
  TmuxSession tmux(editor_line(s, "/bin/sh"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  const std::string before = editor_screen(tmux);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    tmux.send(kShiftF6);
    ASSERT_TRUE(tmux.wait_for_text("DOS Command :")) << tmux.screen();
    // The second time the last command is offered: Enter runs it again.
    tmux.send(run == 0 ? "echo hello; echo \"$((6 * 7))\"\r" : "\r");
    ASSERT_TRUE(tmux.wait_for_text(kKeyPrompt)) << tmux.screen();
    EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
    const std::string shell = tmux.screen();
    EXPECT_NE(shell.find("hello\n42\n"), std::string::npos) << shell;
    EXPECT_EQ(shell.find(kMenuBar), std::string::npos) << shell;
    tmux.send("x");
    ASSERT_TRUE(nib_test::wait_until([&] { return tmux.screen(true) == before; })) << tmux.screen();
    EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
  }
  // The editor goes on: typing reaches the text, Alt X ends it.
  tmux.send("z");
  ASSERT_TRUE(tmux.wait_for_text("zint x;")) << tmux.screen();
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("Buffer changed - y to save")) << tmux.screen();
  tmux.send("q");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

TEST(DosCommand, AnEmptyLineGivesTheInteractiveShellUntilItIsLeft) {
  test::Scratch s;
  s.write("a.c", "int x;\n");
  TmuxSession tmux(editor_line(s, "/bin/sh"));
  ASSERT_TRUE(tmux.ok());
  const std::string before = editor_screen(tmux);
  tmux.send(kShiftF6);
  ASSERT_TRUE(tmux.wait_for_text("DOS Command :")) << tmux.screen();
  tmux.send("\r");
  ASSERT_TRUE(tmux.wait_for_text("shell> ")) << tmux.screen();
  tmux.send("echo inside-$((6 * 7))\r");
  ASSERT_TRUE(tmux.wait_for_text("inside-42")) << tmux.screen();
  // Ctrl C at the shell's prompt is the shell's: the editor is still there.
  tmux.send("sleep 30\r");
  tmux.send("\x03");
  tmux.send("exit\r");
  ASSERT_TRUE(tmux.wait_for_text(kKeyPrompt)) << tmux.screen();
  tmux.send(" ");
  ASSERT_TRUE(nib_test::wait_until([&] { return tmux.screen(true) == before; })) << tmux.screen();
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

TEST(DosCommand, AComspecNamingNothingGivesCommandLoadErrorOnTheEditorsScreen) {
  test::Scratch s;
  s.write("a.c", "int x;\n");
  TmuxSession tmux(editor_line(s, s.path("no-such-shell").string()));
  ASSERT_TRUE(tmux.ok());
  const std::string before = editor_screen(tmux);
  tmux.send(kShiftF6);
  ASSERT_TRUE(tmux.wait_for_text("DOS Command :")) << tmux.screen();
  tmux.send("echo never\r");
  ASSERT_TRUE(tmux.wait_for_text(kKeyPrompt)) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("never\n"), std::string::npos) << tmux.screen();
  tmux.send("x");
  ASSERT_TRUE(tmux.wait_for_text("COMMAND LOAD ERROR : Press Esc")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
  tmux.send("\x1b");  // the message goes: the editor's screen is back whole
  ASSERT_TRUE(nib_test::wait_until([&] { return tmux.screen(true) == before; })) << tmux.screen();
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

}  // namespace
}  // namespace nib
