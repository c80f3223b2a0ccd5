// The editor in a real terminal when it is ended from outside: SIGTERM and
// SIGHUP with unsaved text give the terminal back (shell screen, mouse
// reporting off) and leave the text in a recovery file beside its file
// (never over the file, never over an older recovery file), which the next
// start lists; Ctrl-\ is still the break key; and an exit that cannot write
// NIB.CFG shows why on a visible row and ends after its key.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;

const char kMenuBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";

// The shell line that runs `editor` in `s` and says how it ended.
std::string shell_line(const test::Scratch& s, const std::string& editor) {
  return "printf 'shell text before\\n'; " + nib_test::run_and_report(s.dir().string(), editor);
}

// The editor with `args`, its process id in the file "pid".
std::string editor_in(const test::Scratch& s, const std::string& args) {
  return shell_line(s, "sh -c 'echo $$ >pid; exec " NIBEDIT_PATH " " + args + "'");
}

pid_t editor_pid(const test::Scratch& s) {
  for (int i = 0; i < 100 && s.read("pid").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return static_cast<pid_t>(std::stol(s.read("pid")));
}

struct SignalCase {
  int signal;
  const char* args;        // the editor's arguments
  const char* old_text;    // a recovery file already there ("" none)
  const char* recovery;    // where the unsaved text must go
};

TEST(EditorSignals, EndingSignalGivesTheTerminalBackAndKeepsTheTextInARecoveryFile) {
  const SignalCase cases[] = {
      {SIGTERM, "a.c", "", "a.c.nib-recover"},
      {SIGHUP, "a.c", "older text", "a.c.nib-recover.2"},  // the older one stays as it was
      {SIGTERM, "", "", "nib-buffer1.nib-recover"},        // no file name: the working directory
      {SIGQUIT, "a.c", "", "a.c.nib-recover"},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(strsignal(c.signal) + std::string(" ") + c.args);
    test::Scratch s;
    s.write("a.c", "int x;\n");
    if (*c.old_text) s.write("a.c.nib-recover", c.old_text);
    TmuxSession tmux(editor_in(s, c.args));
    ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
    if (*c.old_text) {
      ASSERT_TRUE(tmux.wait_for_text("a.c.nib-recover")) << tmux.screen();
      tmux.send(" ");
    }
    ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
    tmux.send("unsaved ");
    ASSERT_TRUE(tmux.wait_for_text("unsaved")) << tmux.screen();
    EXPECT_EQ(tmux.query("#{alternate_on} #{mouse_any_flag}"), "1 1");

    kill(editor_pid(s), c.signal);
    // With its exit status: the notice of an older recovery file says "an
    // editor ended by a signal" before the editor has ended.
    const std::string ended = "editor ended " + std::to_string(128 + c.signal);
    ASSERT_TRUE(tmux.wait_for_text(ended)) << tmux.screen();
    EXPECT_EQ(tmux.query("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "0 0 0");
    const std::string screen = tmux.screen();
    EXPECT_NE(screen.find("shell text before"), std::string::npos) << screen;
    EXPECT_NE(screen.find("nib: the unsaved text of"), std::string::npos) << screen;  // and where it is
    EXPECT_NE(screen.find(ended), std::string::npos) << screen;

    EXPECT_EQ(s.read("a.c"), "int x;\n");
    EXPECT_EQ(s.read(c.recovery), std::string("unsaved ") + (*c.args ? "int x;\n" : ""));
    if (*c.old_text) {
      EXPECT_EQ(s.read("a.c.nib-recover"), c.old_text);
    }
    struct stat st {};
    ASSERT_EQ(stat(s.path(c.recovery).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next start says which recovery files there are, before the screen.
    std::remove(s.path("pid").c_str());
    TmuxSession next(editor_in(s, c.args));
    ASSERT_TRUE(next.wait_for_text("Press any key to continue.")) << next.screen();
    EXPECT_NE(next.screen().find((s.dir() / c.recovery).string()), std::string::npos) << next.screen();
    next.send(" ");
    ASSERT_TRUE(next.wait_for_text(kMenuBar)) << next.screen();
    next.send("\x1bx");  // Alt X
    ASSERT_TRUE(next.wait_for_text("editor ended 0")) << next.screen();
  }
}

TEST(EditorSignals, EveryModifiedBufferGetsItsOwnRecoveryFileAndOnlyThose) {
  test::Scratch s;
  s.write("a.c", "int a;\n");
  s.write("b.c", "int b;\n");
  s.write("c.c", "int c;\n");
  TmuxSession tmux(editor_in(s, "a.c b.c c.c"));
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text("int a;")) << tmux.screen();
  tmux.send("one ");
  ASSERT_TRUE(tmux.wait_for_text("one int a;")) << tmux.screen();
  tmux.send("\x1b" "3");  // Alt 3: buffer 3, left unchanged in between
  ASSERT_TRUE(tmux.wait_for_text("int c;")) << tmux.screen();
  tmux.send("three ");
  ASSERT_TRUE(tmux.wait_for_text("three int c;")) << tmux.screen();
  kill(editor_pid(s), SIGTERM);
  ASSERT_TRUE(tmux.wait_for_text("editor ended")) << tmux.screen();
  EXPECT_EQ(s.read("a.c.nib-recover"), "one int a;\n");    // from its slot
  EXPECT_EQ(s.read("c.c.nib-recover"), "three int c;\n");  // the current buffer
  EXPECT_FALSE(std::filesystem::exists(s.path("b.c.nib-recover")));
}

TEST(EditorSignals, SignalDuringTheStartUpListGivesTheTerminalItsModesBack) {
  test::Scratch s;
  s.write("a.c", "int x;\n");
  s.write("a.c.nib-recover", "older text");
  TmuxSession tmux(shell_line(s, "sh -c 'echo $$ >pid; exec " NIBEDIT_PATH " a.c'; stty -a | tr ' ' '\\n' | grep -x -e -icanon -e -echo; echo modes checked"));
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text("Press any key to continue.")) << tmux.screen();
  kill(editor_pid(s), SIGTERM);
  ASSERT_TRUE(tmux.wait_for_text("modes checked")) << tmux.screen();
  const std::string screen = tmux.screen();
  EXPECT_EQ(screen.find("-icanon"), std::string::npos) << screen;  // line editing and echo are back
  EXPECT_EQ(screen.find("-echo"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Terminated"), std::string::npos) << screen;
  EXPECT_EQ(s.read("a.c.nib-recover"), "older text");
}

TEST(EditorSignals, CtrlBackslashStillInterruptsAndLeavesTheEditorRunning) {
  test::Scratch s;
  s.write("a.c", "int x;\n");
  TmuxSession tmux(editor_in(s, "a.c"));
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  tmux.send("\x1bn");  // Alt N: go to line, a prompt
  ASSERT_TRUE(tmux.wait_for_text("Line number")) << tmux.screen();
  tmux.send("\x1c");
  ASSERT_TRUE(tmux.wait_for_text("Command interrupted")) << tmux.screen();
  tmux.send("\x1b");
  for (int i = 0; i < 100 && tmux.screen().find("Command interrupted") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(tmux.screen().find("Line number"), std::string::npos) << tmux.screen();  // the prompt is gone
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  EXPECT_FALSE(std::filesystem::exists(s.path("a.c.nib-recover")));
}

TEST(EditorExit, SettingsThatCannotBeWrittenAreReportedOnAVisibleRowAndTheEditorEnds) {
  test::Scratch s;
  s.write("w/a.c", "int x;\n");
  // The working directory takes no new file (NIB.CFG); the file's does.
  chmod(s.path("w").c_str(), 0777);
  chmod(s.path("w/a.c").c_str(), 0666);
  chmod(s.dir().c_str(), 0555);
  struct WritableAgain {  // however the test ends, so that the scratch can go
    std::string dir;
    ~WritableAgain() { chmod(dir.c_str(), 0755); }
  } writable_again{s.dir().string()};
  // (root may write anywhere: the editor then runs as nobody)
  const std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  TmuxSession tmux(shell_line(s, as + NIBEDIT_PATH " w/a.c"));
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text("int x;")) << tmux.screen();
  tmux.send("\x1bx");  // Alt X
  ASSERT_TRUE(tmux.wait_for_text("Cannot create output file : Press Esc")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
  tmux.send("x");  // not the key it waits for
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(tmux.screen().find("editor ended"), std::string::npos) << tmux.screen();
  tmux.send("\x1b");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
  EXPECT_FALSE(std::filesystem::exists(s.path("NIB.CFG")));
}

}  // namespace
}  // namespace nib
