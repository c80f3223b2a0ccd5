// Compile's command lines: the flags parsed into each tool's command tail
// and the lines shown, the failures of the flags, and the sequence's ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/build/compile.h"
#include "nib/build/compiler_flags.h"
#include "nib/build/compiler_messages.h"
#include "nib/platform/dos_namespace.h"
#include "nib/platform/keycode.h"
#include "nib/text/text_store.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/standin_log.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

constexpr KeyCode kEnter = 13;
constexpr KeyCode kEsc = 27;

// Order matters to the tests: the index of an entry is the number that failing_call is compared
// with, and SetUp empties the list.
std::vector<std::string> calls;  // "NAME|tail" of each tool started
int failing_call = -1;           // the call that answers 1 (a failed tool)

// Stands in for the starting of a tool: it logs the call and starts nothing. The entry is pushed
// first, so size minus one is this call's zero-based index; with failing_call at 1 the second tool
// answers 1, and at -1 no call matches.
int record(const char* name, const std::string& tail) {
  calls.push_back(std::string(name) + "|" + tail);
  return static_cast<int>(calls.size()) - 1 == failing_call ? 1 : 0;
}

// The tests call SetUp again, some without TearDown, to begin another run inside one test. Both
// must therefore bear being run twice in a row, and state that a test changes and a later run
// depends on has to be set again in SetUp.
class CompileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    open_message_screen();
    // A viewer that only waits for a key, so that an unknown switch's note
    // stays on the screen; the real one covers the window with its page.
    show_help = [](int) {
      wait_key();
      return 1;
    };
    // Zero-based, so 25 rows of 80 columns, the size that window_at_last_wait walks.
    settings.screen_last_row = 24;
    settings.screen_last_col = 79;
    // Values from the host's environment would otherwise get into the expected tails. The rebuild
    // has to follow every change made with setenv or unsetenv, or Compile would still see the
    // earlier values.
    for (const char* v : {"TMP", "TEMP", "INCLUDE", "LIB"}) unsetenv(v);
    dos_env_rebuild();
    fresh_store("int main() { return 0; }\n");
    // Lower case on purpose: the expected tails hold the name as C:\SRC\PROG.C.
    std::snprintf(current_buffer.file_name, sizeof current_buffer.file_name, "c:\\src\\prog.c");
    current_buffer.has_file = true;
    current_buffer.modified = false;
    std::snprintf(settings.temp_dir, sizeof settings.temp_dir, "c:\\tmp");
    reset_build();
    calls.clear();
    failing_call = -1;
    tool_starter.start = record;
  }
  void TearDown() override {
    tool_starter.reset();
    store_release();
    close_message_screen();
    standin_log().clear();
  }
  // Runs Compile with `flags` typed over the prompt's default, the keys
  // after it answering what follows.
  static void compile(const std::string& flags, std::vector<KeyCode> then) {
    std::vector<KeyCode> keys{25};  // Ctrl Y: the field emptied
    keys.insert(keys.end(), flags.begin(), flags.end());
    keys.push_back(kEnter);
    keys.insert(keys.end(), then.begin(), then.end());
    // The script must be complete before the command starts, because the command takes its keys
    // from it while it runs.
    key_script(keys);
    compile_command();
  }
  // Every row of the text window at the last wait, joined by newlines.
  static std::string window_at_last_wait() {
    // Trailing blanks are cut from each row. On a blank row find_last_not_of gives npos, and
    // adding 1 wraps it to 0, so the row becomes an empty line.
    std::string all;
    const int wait = static_cast<int>(screens_at_waits().size()) - 1;
    for (int row = 2; row <= 24; ++row) {
      std::string line;
      for (int col = 0; col < 80; ++col) line += char_at(wait, row, col);
      all += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return all;
  }
};

// The first pass's tail when the flags add nothing to it: the source, the temporary directory as
// an include path, the output there, then the standard include directory.
const std::string kQcc1Tail = "C:\\SRC\\PROG.C -ic:\\tmp\\ -oc:\\tmp\\prog.TMP -ic:\\kestrum\\include\\";

// The calls are compared whole and in order, so an empty list also asserts that bad flags are
// found before any tool is started.
struct Case {
  const char* flags;
  std::vector<std::string> calls;
  std::string message;  // the message the sequence ends with ("" for none: the parameters are asked, or MAKE ran)
};

TEST_F(CompileTest, FlagsMakeTheToolsCommandTails) {
  // One switch can reach several tools. In the first case -g goes to QCC1, adds -S to QCC2 and
  // /m/li/co to QLINK, while -ml picks the library zll. With -mt the first pass gets -ms, ct is
  // linked in front, and EXE2BIN turns the .exe into a .com.
  const Case cases[] = {
      {"-ml -g",
       {"QCC1|C:\\SRC\\PROG.C -ml -g -ic:\\tmp\\ -oc:\\tmp\\prog.TMP -ic:\\kestrum\\include\\",
        "QCC2|c:\\tmp\\prog  -S -oC:\\SRC\\PROG",
        "QLINK| C:\\SRC\\PROG  /m/li/co/NOD , C:\\SRC\\PROG ,,    c:\\kestrum\\lib\\zll ;"},
       ""},
      {"-c", {"QCC1|" + kQcc1Tail, "QCC2|c:\\tmp\\prog -oC:\\SRC\\PROG"}, "Compilation successful"},
      {"-mt",
       {"QCC1|C:\\SRC\\PROG.C -ms -ic:\\tmp\\ -oc:\\tmp\\prog.TMP -ic:\\kestrum\\include\\",
        "QCC2|c:\\tmp\\prog -oC:\\SRC\\PROG",
        "QLINK|c:\\kestrum\\lib\\ct+ C:\\SRC\\PROG  /NOD , C:\\SRC\\PROG ,,    c:\\kestrum\\lib\\zls ;",
        "EXE2BIN|C:\\SRC\\PROG.exe C:\\SRC\\PROG.com"},
       ""},
      {"-K", {"MAKE|-fmakefile"}, ""},
      {"-kbuild.mak",
       {"QCC1|" + kQcc1Tail, "QCC2|c:\\tmp\\prog -oC:\\SRC\\PROG", "MAKE|-fbuild.mak"},
       "Compilation successful"},
      {"-Ja -dDEBUG -v -s -b",
       {"QCC1B|C:\\SRC\\PROG.C -J -a -dDEBUG -v -ic:\\tmp\\ -oc:\\tmp\\prog.TMP -ic:\\kestrum\\include\\",
        "QCC2B|c:\\tmp\\prog -v -s -oC:\\SRC\\PROG",
        "QLINK| C:\\SRC\\PROG  /NOD , C:\\SRC\\PROG ,,    c:\\kestrum\\lib\\zls ;"},
       ""},
      {"-o -c",
       {"QCC1|" + kQcc1Tail, "QCG|c:\\tmp\\prog -oc:\\tmp\\prog.TMO", "QCC2|c:\\tmp\\prog -oC:\\SRC\\PROG"},
       "Compilation successful"},
      {"-o+x -c",
       {"QCC1|" + kQcc1Tail, "QCG|c:\\tmp\\prog +x -oc:\\tmp\\prog.TMO", "QCC2|c:\\tmp\\prog -oC:\\SRC\\PROG"},
       "Compilation successful"},
      {"-Lmliw a.obj b.LIB -cpp",
       {"QCCPP1|C:\\SRC\\PROG.C -mlw -ic:\\tmp\\ -oc:\\tmp\\prog.TMP -ic:\\kestrum\\include\\",
        "QCC2|c:\\tmp\\prog -oC:\\SRC\\PROG",
        "LINK| C:\\SRC\\PROG +c:\\kestrum\\lib\\INT +a.obj/NOD , C:\\SRC\\PROG ,,  b.LIB +c:\\kestrum\\lib\\pll+ "
        "c:\\kestrum\\lib\\zll ;"},
       ""},
      {"-oout -gw -c",
       {"QCC1|C:\\SRC\\PROG.C -gw -w -ic:\\tmp\\ -oc:\\tmp\\prog.TMP -ic:\\kestrum\\include\\",
        "QCC2|c:\\tmp\\prog  -S -oout"},
       "Compilation successful"},
      {"-co", {"QCC1|" + kQcc1Tail, "QCC2|c:\\tmp\\prog -oC:\\SRC\\PROG",
               "QLINK| C:\\SRC\\PROG  /m/li/co/NOD , C:\\SRC\\PROG ,,    c:\\kestrum\\lib\\zls ;"}, ""},
      {"-mz", {}, "Unknown switch :  mz  : Press any key"},
      {"-ms -ml", {}, "Memory model already specified"},
      {"-c a.obj", {}, "Cant use -c with multiple files"},
      {"a.obj -c", {}, "Cant use -c with multiple files"},
      {"-oa -ob", {}, "Output file already specified"},
      {"-q", {}, "Unknown switch :  q  : Press any key"},
  };
  for (const Case& c : cases) {
    SetUp();
    compile(c.flags, {kEsc, kEsc});
    EXPECT_EQ(calls, c.calls) << c.flags;
    const std::string shown = last_waiting_message();
    if (!c.message.empty()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and the rest of the message is left unchecked.
      EXPECT_EQ(shown.rfind(c.message, 0), 0u) << c.flags << ": " << shown;
    }
    TearDown();
  }
}

TEST_F(CompileTest, TheLinesShownAfterTheFirstPass) {
  compile("-ml -g", {kEsc});
  const std::string shown = window_at_last_wait();  // the parameters asked; the first pass's lines cleared
  EXPECT_EQ(shown.find("QCC1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("QCC2 c:\\tmp\\prog  -S -oC:\\SRC\\PROG\n"), std::string::npos) << shown;
  // The line shown is not the tail itself: the blanks around the commas are squeezed and the
  // closing semicolon is gone. The newline in the pattern proves that nothing follows on the row.
  EXPECT_NE(shown.find("QLINK C:\\SRC\\PROG /m/li/co/NOD,C:\\SRC\\PROG,,  c:\\kestrum\\lib\\zll\n"), std::string::npos)
      << shown;
}

TEST_F(CompileTest, TheTemporaryDirectoryComesFromTmpThenTemp) {
  // An empty setting makes Compile turn to the environment. SetUp has unset TMP, so TEMP is what
  // it finds, and /var/tmp comes out as C:\VAR\TMP\.
  settings.temp_dir[0] = '\0';
  setenv("TEMP", "/var/tmp", 1);
  dos_env_rebuild();
  compile("-c", {kEsc});
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "QCC1|C:\\SRC\\PROG.C -iC:\\VAR\\TMP\\ -oC:\\VAR\\TMP\\prog.TMP -ic:\\kestrum\\include\\");
  unsetenv("TEMP");
  dos_env_rebuild();
  SetUp();
  settings.temp_dir[0] = '\0';
  compile("-c", {kEsc});
  ASSERT_FALSE(calls.empty());
  // With no temporary directory at all, its include switch disappears and the output name carries
  // no path.
  EXPECT_EQ(calls[0], "QCC1|C:\\SRC\\PROG.C -oprog.TMP -ic:\\kestrum\\include\\");
}

TEST_F(CompileTest, NotASourceFileAndAFailingToolEndTheSequence) {
  std::snprintf(current_buffer.file_name, sizeof current_buffer.file_name, "c:\\src\\prog.asm");
  compile("", {kEsc});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(last_waiting_message().rfind("Compile/Debug error: not a source file", 0), 0u);

  SetUp();
  // QCC1 is call 0 and QCC2 is call 1; a count of two then shows that the linker was not started.
  failing_call = 1;  // the second pass
  compile("", {kEsc});
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(last_waiting_message().rfind("Program returned with error", 0), 0u);

  SetUp();
  // -1 means that the tool could not be started, as opposed to the 1 of a tool that ran and
  // failed, and it leads to a different message.
  tool_starter.start = [](const char*, const std::string&) { return -1; };
  compile("", {kEsc});
  EXPECT_EQ(last_waiting_message().rfind("Execute failure", 0), 0u);
}

TEST_F(CompileTest, AnInterpreterThatCannotBeStartedIsCommandLoadError) {
  // Reads from /dev/null report the end at once, so the wait cannot block on a terminal.
  const int null = open("/dev/null", O_RDONLY);  // the key wait after the run reads it
  dup2(null, 0);
  close(null);
  setenv("COMSPEC", "/nonexistent/shell", 1);
  dos_env_rebuild();
  compile("", {kEnter});  // the parameters: none
  // The three are QCC1, QCC2 and QLINK. Running the built program does not go through
  // tool_starter, so it leaves no entry.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(last_waiting_message().rfind("COMMAND LOAD ERROR", 0), 0u) << last_waiting_message();
  // SetUp does not clear COMSPEC, so it would stay set for later tests.
  unsetenv("COMSPEC");
  dos_env_rebuild();
}

TEST_F(CompileTest, ATailLongerThan127CharactersCannotBeStarted) {
  // The real starter is needed here, since record accepts a tail of any length.
  tool_starter.reset();
  // The directory goes into the first pass's tail twice. In the form of kQcc1Tail that makes 13 +
  // 43 + 43 + 51 + 22 = 172 characters; with c:\tmp the same flags would give 106 and fit.
  std::snprintf(settings.temp_dir, sizeof settings.temp_dir, "c:\\a-long-directory-name-of-39-chars-xy");
  compile("-d" + std::string(40, 'X'), {kEsc});
  EXPECT_EQ(last_waiting_message().rfind("Execute failure", 0), 0u) << last_waiting_message();
}

}  // namespace
}  // namespace nib::test
