// The hook on a tool's calls, with a small C child that opens the served
// source by its DOS name and a host file by its own, reads in odd sizes
// across chunk boundaries, seeks every way, writes to each handle, and is
// stopped; and with the child run without the interposer.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/build/compiler_messages.h"
#include "nib/build/dos_hook.h"
#include "nib/platform/child_run.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/display.h"
#include "nib/text/text_store.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/standin_log.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

// A file that cannot be opened gives an empty string, so a missing report shows up as a failed
// comparison.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A text of several chunks, each line numbered.
std::string long_text() {
  // The text ends in "end" without a newline, so the child's read of the last byte must give d.
  std::string t;
  for (int i = 1; i <= 600; ++i) t += "line " + std::to_string(i) + " of the source;\n";
  return t + "end";
}

// Puts a numbered text in the buffer under a DOS name the host does not have, and makes a scratch
// directory for the child's other file and report. run() starts the child; tests then compare its
// report with the window's rows.
class HookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    open_message_screen();
    settings.screen_last_row = 24;
    settings.screen_last_col = 79;
    fresh_store(long_text());
    compiler_messages.reset();
    std::snprintf(compiler_messages.source_name, sizeof compiler_messages.source_name, "C:\\SRC\\PROG.C");
    compiler_messages.capture = true;
    reset_compile_messages();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // string literal.
    char dir_template[] = "/tmp/nib_hook_XXXXXX";
    dir = mkdtemp(dir_template);
    other = dir + "/other.txt";
    std::ofstream(other) << "host text";
    report = dir + "/report";
    move_cursor(0, 24);  // where Compile puts it before the tools run
  }
  void TearDown() override {
    // The hook path lasts from one test to the next, and one test sets it to an empty string.
    set_child_hook_path(HOOK_LIBRARY);
    std::system(("rm -rf " + dir).c_str());
    store_release();
    close_message_screen();
    clear_interrupt_flag();
    standin_log().clear();
  }
  int run(const char* mode = nullptr) {
    // A null mode ends the argument list early, so the child sees four arguments and finishes.
    // With "stop" it sees five and writes without end.
    const char* argv[] = {"hook_child", "C:\\SRC\\PROG.C", other.c_str(), report.c_str(), mode, nullptr};
    return run_hooked(HOOK_CHILD, argv);
  }
  // Every screen row of the text window, joined by newlines.
  static std::string window_text() {
    std::string all;
    for (int row = 2; row <= 24; ++row) all += screen_text(row) + "\n";
    return all;
  }
  std::string dir, other, report;
};

TEST_F(HookTest, ServesTheBufferAndShowsEveryWrite) {
  set_child_hook_path(HOOK_LIBRARY);
  const std::string text = long_text();
  // Makes sure that the child's odd-sized reads have several chunk boundaries to cross; a text in
  // a single chunk would not test that.
  ASSERT_GT(chunk_lengths().size(), 3u);
  // 7 is what the child returns after its last step, so it also shows that the child got all the
  // way through.
  EXPECT_EQ(run(), 7);
  const std::string n = std::to_string(text.size());
  EXPECT_EQ(slurp(report),
            "open source 127\n"
            "read " + n + "\n"
            "fstat 0 size " + n + "\n"
            "seek end " + n + "\n"
            "read at end 0\n"
            "seek end-1 " + std::to_string(text.size() - 1) + "\n"
            "read last 1 d\n"
            "seek before start 0\n"
            "seek current+3 3\n"
            "read 2 2 e \n"
            "seek current-1 4\n"
            "seek past end " + n + "\n"
            "seek bad method -1\n"
            "close source 0\n"
            "fopen source yes\n"
            "fread " + n + "\n"
            "ftell end " + n + "\n"
            "open other host\n"
            "read other host text\n"
            "write 0 -1\n"
            "writes done\n");
  EXPECT_EQ(slurp(report + ".text"), text);
  const std::string shown = window_text();
  for (const char* line : {"out by write", "err by write", "out by printf 42", "err by fputs"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
  // Once the child points handle 1 at a file with dup2, its writes belong to that file and must
  // not reach the window.
  EXPECT_EQ(slurp(report + ".redirected"), "into the file by write\ninto the file by printf\n");
  EXPECT_EQ(shown.find("in by write"), std::string::npos) << "handle 0 goes to the host while capturing";
  EXPECT_EQ(shown.find("into the file"), std::string::npos) << shown;
}

TEST_F(HookTest, WithoutCaptureTheSourceIsTheHostsAndOutputStillShows) {
  set_child_hook_path(HOOK_LIBRARY);
  // With capture off the open goes to the host, which has no file of that name, hence -1. The
  // write to handle 0 now succeeds with all 12 bytes and appears in the window.
  compiler_messages.capture = false;
  EXPECT_EQ(run(), 7);
  EXPECT_NE(slurp(report).find("open source -1\n"), std::string::npos);
  EXPECT_NE(slurp(report).find("write 0 12\n"), std::string::npos);
  EXPECT_NE(window_text().find("out by printf 42"), std::string::npos);
  EXPECT_NE(window_text().find("in by write"), std::string::npos);
}

TEST_F(HookTest, AChildWithoutTheInterposerRunsWithItsOutputThroughThePipe) {
  set_child_hook_path("");
  EXPECT_EQ(run(), 7);
  EXPECT_NE(slurp(report).find("open source -1\n"), std::string::npos);
  const std::string shown = window_text();
  EXPECT_NE(shown.find("out by write"), std::string::npos) << shown;
  EXPECT_NE(shown.find("err by fputs"), std::string::npos) << shown;
}

TEST_F(HookTest, CtrlBackslashEndsAToolThatRunsOn) {
  set_child_hook_path(HOOK_LIBRARY);
  // The handler must be in place before the signal comes, because the default action of SIGINT
  // would end the test program itself.
  ASSERT_EQ(break_handler_install(), 1);
  // run() does not return until the child has ended, so the signal has to come from a second
  // thread. The delay gives the child time to reach its endless loop.
  std::thread user([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(getpid(), SIGINT);
  });
  const int code = run("stop");
  // Joining before the handler is removed makes sure the signal has been sent while the handler
  // was still there.
  user.join();
  break_handler_remove();
  EXPECT_EQ(code, 255);
  EXPECT_NE(window_text().find("still here"), std::string::npos);
  // The break was used up by ending the tool, so it must not stay set and stop whatever runs next.
  EXPECT_EQ(interrupt_flag(), 0);
}

TEST_F(HookTest, AChildThatCannotStartIsReported) {
  const char* argv[] = {"none", nullptr};
  EXPECT_EQ(run_hooked("/nonexistent/tool", argv), -1);
}

TEST(SourceSeek, ClampsToTheLengthAndRefusesABadMethod) {
  open_message_screen();
  fresh_store("abcdef");
  compiler_messages.reset();
  reset_compile_messages();
  struct Case {
    int method;
    std::int64_t offset;
    int result;
    std::int64_t at;
    const char* then_read;
  } cases[] = {
      {0, 2, 0, 2, "cdef"}, {2, 0, 0, 6, ""},     {2, -1, 0, 5, "f"}, {0, 100, 0, 6, ""},
      {0, -3, 0, 0, "abcdef"}, {1, -100, 0, 0, "abcdef"}, {3, 0, -1, -1, nullptr},
  };
  // Each row starts with a reset, so no row depends on where the last one left the position.
  // Methods 0, 1 and 2 count from the start, the current position and the end: with six
  // characters, 2 and -1 give 5 and the read returns "f".
  for (const Case& c : cases) {
    compiler_messages.reset();
    reset_compile_messages();
    std::int64_t at = -1;
    EXPECT_EQ(serve_source_seek(c.method, c.offset, &at), c.result) << c.method << " " << c.offset;
    if (c.then_read == nullptr) continue;
    EXPECT_EQ(at, c.at);
    char buf[16] = {};
    // Ten bytes are asked for but only those left are returned, 0 at the end. The zeroed 16-byte
    // buffer keeps the result terminated for the string comparison.
    EXPECT_EQ(serve_source_read(buf, 10), static_cast<int>(std::strlen(c.then_read)));
    EXPECT_STREQ(buf, c.then_read);
  }
  store_release();
  close_message_screen();
}

}  // namespace
}  // namespace nib::test
