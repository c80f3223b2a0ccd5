// Compile, Make and the programs they run, in a real terminal through the
// launcher, with the shipped tool chain over the host compiler: the
// buffer's unsaved text is what is compiled, each error puts the cursor on
// its line, the fixed text links and runs and is saved; Make runs the
// host's make on the makefile given, and Debug the debugger on the built
// program, and the editor comes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;

const char kMenuBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";
const char kF9[] = "\x1b[20~";
const char kShiftF9[] = "\x1b[20;2~";

std::string launch(const test::Scratch& s, const std::string& args, const std::string& path = "/usr/bin:/bin") {
  // HOME too: the recovery files of an editor a failed test leaves stay here.
  return nib_test::run_and_report(s.dir().string(), "HOME=" + shell_quote(s.dir().string()) +
                                                        " TMP=" + shell_quote(s.path("tmp").string()) +
                                                        " PATH=" + shell_quote(path) + " " + shell_quote(NIB_PATH) +
                                                        " " + args);
}

const std::string kWithErrors =
    "#include <stdio.h>\n"
    "int main(void) {\n"
    "  printf(\"hello from the editor\\n\");\n"
    "  first_one = 1;\n"
    "  second_one = 2;\n"
    "  return 0;\n"
    "}\n";

// The launcher in a scratch directory, in a terminal, until the editor's
// menu bar shows.
class CompileTerminal : public ::testing::Test {
 protected:
  ::testing::AssertionResult start(const std::string& args, const std::string& path = "/usr/bin:/bin") {
    tmux_ = std::make_unique<TmuxSession>(launch(s, args, path));
    if (!tmux_->ok()) return ::testing::AssertionFailure() << "tmux is needed for this test";
    if (!tmux_->wait_for_text(kMenuBar)) return ::testing::AssertionFailure() << tmux_->screen();
    return ::testing::AssertionSuccess();
  }
  test::Scratch s;                     // declared first: it outlives the session
  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(CompileTerminal, AnUnsavedBufferWalksItsErrorsThenLinksRunsAndIsSaved) {
  s.write("hello.c", kWithErrors);
  s.write("tmp/.keep", "");
  ASSERT_TRUE(start("hello.c"));
  TmuxSession& tmux = *tmux_;

  // F9 with the flags as they are, until `text` shows; with `place`, until
  // the status line shows the cursor there (once the message asks).
  auto compile_until = [&tmux](const char* text, const char* place) {
    tmux.send(kF9);
    if (!tmux.wait_for_text("Compiler flags")) return false;
    tmux.send("\r");
    if (!tmux.wait_for_text(text, 20000)) return false;
    return place == nullptr ||
           nib_test::wait_until([&] { return nib_test::screen_row(tmux.screen(), 1).find(place) != std::string::npos; });
  };

  // Unsaved: a line more at the top moves each error down one line.
  tmux.send("/* draft */\r");
  ASSERT_TRUE(compile_until("'first_one' undeclared", "   5:  3")) << tmux.screen();
  EXPECT_EQ(s.read("hello.c"), kWithErrors);

  // Fixed without saving: the next compile stops at the second error.
  tmux.send("xint ");
  ASSERT_TRUE(compile_until("'second_one' undeclared", "   6:  3")) << tmux.screen();
  tmux.send("xint ");
  ASSERT_TRUE(compile_until("Program parameters (or Esc)", nullptr)) << tmux.screen();
  EXPECT_NE(tmux.screen().find("QLINK"), std::string::npos) << tmux.screen();
  const std::string fixed = "/* draft */\n" + std::string(kWithErrors)
                                                  .replace(kWithErrors.find("  first"), 2, "  int ")
                                                  .replace(kWithErrors.find("  second") + 4, 2, "  int ");
  EXPECT_EQ(s.read("hello.c"), fixed);

  tmux.send("\r");
  ASSERT_TRUE(tmux.wait_for_text("hello from the editor\n")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Press any key")) << tmux.screen();
  tmux.send("x");
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  tmux.send("\x1bx");  // Alt X
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  EXPECT_EQ(s.read("hello.c"), fixed);
}

TEST_F(CompileTerminal, MakeRunsThroughTheLauncherAndTheEditorComesBack) {
  s.write("a.c", "int a;\n");
  s.write("build.mk", "all:\n\t@echo made by make > made.txt\n");
  ASSERT_TRUE(start("a.c"));
  TmuxSession& tmux = *tmux_;
  tmux.send(kShiftF9);
  ASSERT_TRUE(tmux.wait_for_text("Makefile to use")) << tmux.screen();
  tmux.send("build.mk\r");
  EXPECT_EQ(nib_test::wait_for_file_text(s.path("made.txt").string(), "made by make"), "made by make\n");
  ASSERT_TRUE(tmux.wait_for_text("int a;")) << tmux.screen();  // the editor again, with the file it had
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

TEST_F(CompileTerminal, CtrlBackslashEndsAToolThatHangsAndTheEditorGoesOn) {
  s.write("a.c", "int a;\n");
  s.write("makefile", "all:\n\t@echo waiting for ever\n\t@sleep 600\n");
  ASSERT_TRUE(start("a.c"));
  TmuxSession& tmux = *tmux_;
  tmux.send(kF9);
  ASSERT_TRUE(tmux.wait_for_text("Compiler flags")) << tmux.screen();
  tmux.send("-K\r");  // MAKE on the makefile, inside the editor
  ASSERT_TRUE(tmux.wait_for_text("waiting for ever")) << tmux.screen();
  tmux.send("\x1c");  // Ctrl-\ (backslash)
  ASSERT_TRUE(tmux.wait_for_text("Program returned with error")) << tmux.screen();
  tmux.send("\x1b");
  ASSERT_TRUE(nib_test::wait_until([&] { return tmux.screen().find("Press Esc") == std::string::npos; }))
      << tmux.screen();
  tmux.send("b");  // typing goes on
  ASSERT_TRUE(tmux.wait_for_text("bint a;")) << tmux.screen();
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("y to save")) << tmux.screen();
  tmux.send("q");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

TEST_F(CompileTerminal, DebugRunsTheDebuggerOnTheBuiltProgramThroughTheLauncher) {
  s.write("prog.c", "int main(void) { return 0; }\n");
  s.write("prog.exe", "#!/bin/sh\n", true);  // as a link left it
  s.write("bin/gdb", "#!/bin/sh\necho \"$@\" > debugged.txt\n", true);
  ASSERT_TRUE(start("prog.c", s.path("bin").string() + ":/usr/bin:/bin"));
  TmuxSession& tmux = *tmux_;
  tmux.send("\x1b[21~");  // F10
  ASSERT_TRUE(tmux.wait_for_text("Debugger flags")) << tmux.screen();
  tmux.send("-x\r");
  ASSERT_TRUE(tmux.wait_for_text("Program parameters (or Esc)")) << tmux.screen();
  tmux.send("one two\r");
  EXPECT_EQ(nib_test::wait_for_file_text(s.path("debugged.txt").string(), "two"),
            "--args " + s.path("prog.exe").string() + " one two\n");
  ASSERT_TRUE(tmux.wait_for_text("int main(void)")) << tmux.screen();
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

}  // namespace
}  // namespace nib
