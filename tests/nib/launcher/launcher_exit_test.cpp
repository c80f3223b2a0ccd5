// Every way the launcher ends removes its area file: SIGTERM or SIGHUP sent
// to `nib` while the editor runs reach the editor (which keeps its unsaved
// text) and leave no area behind; an area cut short while the editor ran is
// reported clearly instead of stopping the launcher with SIGBUS.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;

bool area_left_behind(const test::Scratch& s) {
  for (const auto& e : std::filesystem::directory_iterator(s.dir())) {
    if (e.path().filename().string().rfind("nib-launcher-", 0) == 0) return true;
  }
  return false;
}

TEST(LauncherExit, EndingSignalReachesTheEditorAndRemovesTheArea) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    test::Scratch s;
    s.write("a.c", "int x;\n");
    nib_test::TmuxSession tmux("cd " + shell_quote(s.dir().string()) + " && TMPDIR=" + shell_quote(s.dir().string()) +
                               " sh -c 'echo $$ >pid; exec " NIB_PATH " a.c'; printf 'nib ended %d\\n' $?; sleep 60");
    ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
    ASSERT_TRUE(tmux.wait_for_text("int x;")) << tmux.screen();
    EXPECT_TRUE(area_left_behind(s));
    tmux.send("unsaved ");
    ASSERT_TRUE(tmux.wait_for_text("unsaved")) << tmux.screen();
    kill(static_cast<pid_t>(std::stol(s.read("pid"))), sig);  // the launcher only
    ASSERT_TRUE(tmux.wait_for_text("nib ended " + std::to_string(128 + sig))) << tmux.screen();
    EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
    EXPECT_FALSE(area_left_behind(s));
    EXPECT_EQ(s.read("a.c.nib-recover"), "unsaved int x;\n");
  }
}

TEST(LauncherExit, AreaCutShortByTheEditorIsAClearErrorNotACrash) {
  test::Scratch s;
  // The launcher runs the nibedit beside it: here one that cuts the area
  // to nothing and ends as if it asked for a program.
  std::filesystem::create_directories(s.path("bin"));
  std::filesystem::copy_file(NIB_PATH, s.path("bin/nib"));
  std::filesystem::permissions(s.path("bin/nib"), std::filesystem::perms::owner_all);
  s.write("bin/nibedit", "#!/bin/sh\n: > \"$NIB_LAUNCHER\"\nexit 0\n", true);
  std::string out;
  const int status = s.run("TMPDIR=" + s.dir().string() + " bin/nib a.c", &out);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("nib: the launcher's area " + s.dir().string() + "/nib-launcher-"), std::string::npos) << out;
  EXPECT_NE(out.find("has been cut short"), std::string::npos) << out;
  EXPECT_FALSE(area_left_behind(s));
}

}  // namespace
}  // namespace nib
