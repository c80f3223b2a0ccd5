// The editor's side of the launcher: finding the area through NIB_LAUNCHER,
// the status the last run left, and the requests written into it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nib/base/launcher_area.h"
#include "nib/build/launcher.h"
#include "tests/nib/standin_log.h"
#include "nib/platform/dos.h"
#include "nib/platform/shared_area.h"
#include "tests/nib/message_watch.h"

namespace nib {
namespace {

// Each test prepares bytes in a shared area, points NIB_LAUNCHER at it, runs the start-up check
// and then reads the bytes and the error log back. Byte 6 holds the status letter, and the command
// starts at byte 7. SetUp leaves a valid area that the editor's side has not looked at yet, so a
// test can alter it before calling check().
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reading /dev/null gives end of file at once, so a key wait cannot hang the test run.
    const int null = open("/dev/null", O_RDONLY);  // the key wait after an error reads it
    dup2(null, 0);
    close(null);
    ASSERT_TRUE(area_.create(kLauncherAreaBytes));
    area_init(area_.bytes(), area_.size());
    test::open_message_screen();  // where requests report their errors
  }
  void TearDown() override {
    test::close_message_screen();
    unsetenv("NIB_LAUNCHER");
    // Repeated once the variable is gone, so the next test does not start from this one's area.
    dos_init();
  }
  // Starts the editor's side with the area (or `location`) in NIB_LAUNCHER.
  void check(const char* location = nullptr) {
    // The variable must be set before the two start-up calls; a null location means the fixture's
    // own area.
    setenv("NIB_LAUNCHER", location ? location : area_.location(), 1);
    dos_init();
    launcher_check();
  }
  std::uint8_t* bytes() { return area_.bytes(); }
  SharedArea area_;
};

TEST_F(Launcher, WithoutTheAreaThereIsNoLauncherAndRequestsShowMessage91) {
  unsetenv("NIB_LAUNCHER");
  dos_init();
  launcher_check();
  EXPECT_EQ(launcher_present(), 0);
  EXPECT_EQ(launcher_request(72, "-fa.mak"), -1);
  const char* debug[] = {"QDBX"};
  EXPECT_EQ(launcher_write_command(debug, 1), -1);
  // One error for each of the two refused calls.
  EXPECT_EQ(standin_log(), (std::vector<std::string>{"error 91", "error 91"}));

  bytes()[5] = 'X';  // not our signature
  check();
  EXPECT_EQ(launcher_present(), 0);
  check("/nonexistent/area");
  EXPECT_EQ(launcher_present(), 0);
}

TEST_F(Launcher, AreaCutShortAfterStartUpCountsAsNoLauncherInsteadOfStoppingTheEditor) {
  check();
  ASSERT_EQ(launcher_present(), 1);
  // The mapping outlives the file's length, and touching a mapped page past the end of the file
  // would raise SIGBUS.
  ASSERT_EQ(truncate(area_.location(), 0), 0);
  EXPECT_EQ(launcher_request(72, "-fa.mak"), -1);  // no SIGBUS
  const char* debug[] = {"QDBX"};
  EXPECT_EQ(launcher_write_command(debug, 1), -1);
  launcher_withdraw();
  EXPECT_EQ(launcher_present(), 0);
  // Two entries for three calls: withdrawing without an area reports nothing.
  EXPECT_EQ(standin_log(), (std::vector<std::string>{"error 91", "error 91"}));
}

TEST_F(Launcher, LeftoverRequestIsDroppedAndTheCommandCleared) {
  bytes()[6] = 'R';
  // Five bytes take in the terminating zero of MAKE.
  std::memcpy(bytes() + 7, "MAKE", 5);
  check();
  EXPECT_EQ(launcher_present(), 1);
  EXPECT_EQ(bytes()[6], 'N');
  EXPECT_EQ(bytes()[7], 0);
}

TEST_F(Launcher, FailedRunIsReportedOnTheConsoleBeforeTheScreenOpens) {
  bytes()[6] = 'E';
  // Capture starts before check() because the report is printed during it.
  testing::internal::CaptureStdout();
  check();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nError detected: Press a key to return to NIB");
  EXPECT_EQ(bytes()[6], 'N');
  EXPECT_EQ(bytes()[7], 0);
}

TEST_F(Launcher, RequestWritesTheProgramAndArgumentsAndSetsR) {
  check();
  ASSERT_EQ(launcher_request(72, "-fbuild mak"), 0);
  EXPECT_EQ(bytes()[6], 'R');
  const char expected[] = "MAKE\0-fbuild mak\0\0";
  // The space does not split the argument. An empty string ends the list, and sizeof also counts
  // the literal's own final zero.
  EXPECT_EQ(std::memcmp(bytes() + 7, expected, sizeof expected), 0);

  // The Debug form leaves the status alone.
  bytes()[6] = 'N';
  const char* debug[] = {"QDBX", "-s", "c:\\src\\prog"};
  ASSERT_EQ(launcher_write_command(debug, 3), 0);
  // The status was put back to N above because the first request had left R there.
  EXPECT_EQ(bytes()[6], 'N');
  EXPECT_EQ(std::memcmp(bytes() + 7, "QDBX\0-s\0c:\\src\\prog\0\0", 22), 0);
  EXPECT_TRUE(standin_log().empty());
}

TEST_F(Launcher, RequestTooLongForTheAreaIsRefusedWithMessage54) {
  check();
  // The arguments alone fill the whole area, leaving no room for the bytes ahead of them.
  const std::string args(kLauncherAreaBytes, 'x');
  EXPECT_EQ(launcher_request(96, args.c_str()), -1);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 54"});
  EXPECT_EQ(bytes()[6], 'N');
  // A refused request leaves no partial command behind.
  EXPECT_EQ(bytes()[7], 0);
}

}  // namespace
}  // namespace nib
