// Make's and Debug's requests in the launcher's area: the makefile looked
// for, the Debug form with and without a built program, and the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/launcher_area.h"
#include "nib/base/settings.h"
#include "nib/build/compile.h"
#include "nib/build/compiler_flags.h"
#include "nib/build/launcher.h"
#include "nib/build/tool_requests.h"
#include "nib/platform/dos.h"
#include "nib/platform/keycode.h"
#include "nib/platform/shared_area.h"
#include "nib/text/text_store.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/standin_log.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

// Plays the launcher's side: it creates the shared area, names it in NIB_LAUNCHER, and lets the
// tests read back the command and status that a request leaves there. The current directory is a
// scratch one, so the makefile and the built program exist only where a test creates them.
class ToolRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nXXXXXX";
    dir_ = mkdtemp(tmpl);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ASSERT_TRUE(area_.create(kLauncherAreaBytes));
    area_init(area_.bytes(), area_.size());
    // The variable must be set before dos_init and launcher_check run. The last test repeats both
    // calls after removing it so that the change is noticed.
    setenv("NIB_LAUNCHER", area_.location(), 1);
    dos_init();
    launcher_check();
    open_message_screen();
    fresh_store("int main() {}\n");
    // The host path is turned into DOS form, such as c:\tmp\nXXXXXX\prog.c; dos_dir() builds the
    // same prefix for the expected command.
    std::snprintf(current_buffer.file_name, sizeof current_buffer.file_name, "c:%s/prog.c", dir_.c_str());
    for (char* c = current_buffer.file_name; *c != '\0'; ++c)
      if (*c == '/') *c = '\\';
    current_buffer.has_file = true;
    reset_build();
  }
  void TearDown() override {
    store_release();
    close_message_screen();
    standin_log().clear();
    unsetenv("NIB_LAUNCHER");
    // The process leaves the scratch directory before it is deleted, so the next test does not
    // start in one that is gone.
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
    dos_init();
  }
  // The answers of the next prompts: each typed over its default, then Enter.
  static void answer(const std::vector<std::string>& fields) {
    std::vector<KeyCode> keys;
    for (const std::string& f : fields) {
      keys.push_back(25);  // Ctrl Y
      keys.insert(keys.end(), f.begin(), f.end());
      keys.push_back(13);
    }
    key_script(keys);
  }
  std::vector<std::string> command() {
    std::vector<std::string> strings;
    area_get_command(area_.bytes(), area_.size(), &strings);
    return strings;
  }
  std::string dos_dir() const {
    std::string d = "c:" + dir_;
    for (char& c : d)
      if (c == '/') c = '\\';
    return d;
  }
  std::string dir_;
  std::filesystem::path old_dir_;
  SharedArea area_;
};

TEST_F(ToolRequestTest, MakeNamesTheMakefileOnlyWhenItExists) {
  std::ofstream(dir_ + "/build.mk") << "all:\n";
  answer({"build.mk"});
  EXPECT_EQ(make_request(), 0);
  // The name is joined to -f as a single argument, and the status asks the launcher to run the
  // command.
  EXPECT_EQ(command(), (std::vector<std::string>{"MAKE", "-fbuild.mk"}));
  EXPECT_EQ(area_.bytes()[LAUNCHER_STATUS_AT], LAUNCHER_RUN);

  // Takes back the request just made, so that the next one is judged by itself and the status
  // after Esc can be checked as idle.
  launcher_withdraw();
  answer({"none.mk"});
  EXPECT_EQ(make_request(), 0);
  EXPECT_EQ(command(), (std::vector<std::string>{"MAKE"}));  // an empty argument string reads as the end

  launcher_withdraw();
  key_script({27});
  EXPECT_EQ(make_request(), -1);
  EXPECT_EQ(area_.bytes()[LAUNCHER_STATUS_AT], LAUNCHER_IDLE);
}

TEST_F(ToolRequestTest, DebugWritesTheProgramOnlyWhenItWasBuilt) {
  answer({"-x -y", "one two"});
  // No PROG.exe exists yet, so the command has neither a program nor the second answer, "one two".
  // The first answer is split at its blank. Unlike make_request, this leaves the status idle.
  EXPECT_EQ(debug_request(), 0);
  EXPECT_EQ(command(), (std::vector<std::string>{"QDBX", "-x", "-y"}));
  EXPECT_EQ(area_.bytes()[LAUNCHER_STATUS_AT], LAUNCHER_IDLE);

  // The file's name is in capitals while the buffer is prog.c, so the search has to ignore case.
  std::ofstream(dir_ + "/PROG.exe") << "built";
  answer({"-x", "one two"});
  EXPECT_EQ(debug_request(), 0);
  // The program is given by its full DOS path without an extension, after the debugger's options
  // and before its own arguments.
  EXPECT_EQ(command(), (std::vector<std::string>{"QDBX", "-x", dos_dir() + "\\prog", "one", "two"}));

  key_script({27});
  EXPECT_EQ(debug_request(), -1);
}

TEST_F(ToolRequestTest, DebugRefusesWhatIsNotASourceAndEverythingWithoutALauncher) {
  std::snprintf(current_buffer.file_name, sizeof current_buffer.file_name, "c:\\src\\prog.asm");
  EXPECT_EQ(debug_request(), -1);
  build_state.make_only = true;  // after Compile with -K an .asm buffer may be debugged
  answer({"", ""});
  EXPECT_EQ(debug_request(), 0);

  unsetenv("NIB_LAUNCHER");
  dos_init();
  launcher_check();
  EXPECT_EQ(debug_request(), -1);
  EXPECT_EQ(make_request(), -1);
  // The log keeps the order of the refusals: 52 for the .asm buffer, then 91 from debug_request
  // and 91 from make_request once there is no launcher.
  EXPECT_EQ(standin_log(), (std::vector<std::string>{"error 52", "error 91", "error 91"}));
}

}  // namespace
}  // namespace nib::test
