/*
 * Drives the mouse driver, the break flag and the file-size limit handling with no real terminal.
 * The mouse tests pass cell positions to mouse_report and read back what the driver made of them:
 * positions at 8 units to the cell, press and release counts, the pointer's show level and handler
 * calls. That state sits behind free functions with no handle, so the fixture resets the headless
 * screen before opening the driver and puts the terminal screen back afterwards. The signal tests
 * act on the process itself, one of them in a child.
 */
#include "nib/platform/mouse_driver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "nib/platform/interrupt.h"
#include "nib/platform/video.h"

namespace nib {
namespace {

unsigned handled;
void handler(unsigned events) { handled |= events; }

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_reset();
    // Has to follow headless_reset, which leaves no mouse; mouse_driver_open would then return 0
    // and the ASSERT would end the test before its body.
    headless_set_mouse(true);
    video_use(&headless_video);
    ASSERT_EQ(mouse_driver_open(25), 1);
    handled = 0;
  }
  void TearDown() override {
    mouse_driver_close();
    video_use(&terminal_video);
  }
};

TEST_F(MouseDriverTest, PressesReleasesAndPosition) {
  mouse_report(0, false, 10, 3);  // left press at column 10, row 3
  mouse_report(32, false, 12, 4); // drag
  mouse_report(0, true, 12, 4);
  mouse_report(2, false, 5, 5);   // right press
  int buttons, x, y;
  mouse_get_position(&buttons, &x, &y);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 40);
  // The place of the press is kept apart from the pointer: still 10 * 8 = 80 and 3 * 8 = 24,
  // though later reports moved the pointer on.
  EXPECT_EQ(mouse_get_press(MOUSE_LEFT, &x, &y), 1);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 24);
  EXPECT_EQ(mouse_get_press(MOUSE_LEFT, &x, &y), 0);  // counts restart after each query
  EXPECT_EQ(mouse_get_release(MOUSE_LEFT, &x, &y), 1);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 32);
  EXPECT_EQ(mouse_get_press(MOUSE_RIGHT, &x, &y), 1);
  mouse_report(3, true, 5, 5);    // an old-style release lets every button go
  mouse_get_position(&buttons, &x, &y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(mouse_get_release(MOUSE_RIGHT, &x, &y), 1);
  mouse_report(64, false, 5, 5);  // the wheel is no button
  EXPECT_EQ(mouse_get_press(MOUSE_LEFT, &x, &y), 0);
}

TEST_F(MouseDriverTest, RangesShowLevelAndHandler) {
  mouse_set_y_range(16, 80);
  mouse_report(35, false, 0, 0);
  int buttons, x, y;
  mouse_get_position(&buttons, &x, &y);
  EXPECT_EQ(y, 16);
  EXPECT_EQ(mouse_pointer_shown(), 0);  // hidden after reset
  mouse_show();
  // This second show must not be banked: if it counted, the two hides and one show below would
  // leave the pointer visible.
  mouse_show();
  EXPECT_EQ(mouse_pointer_shown(), 1);
  mouse_hide();
  mouse_hide();
  mouse_show();
  EXPECT_EQ(mouse_pointer_shown(), 0);  // two hides need two shows
  mouse_set_handler(MOUSE_MOVED | MOUSE_LEFT_PRESSED, handler);
  mouse_report(0, false, 30, 5);
  EXPECT_EQ(handled, unsigned{MOUSE_MOVED | MOUSE_LEFT_PRESSED});
  handled = 0;
  // Same cell, so no move, and the mask above does not ask for releases.
  mouse_report(0, true, 30, 5);
  EXPECT_EQ(handled, 0u);
}

TEST(MouseDriver, NoMouseOnTheHeadlessScreenByDefault) {
  headless_reset();
  video_use(&headless_video);
  EXPECT_EQ(mouse_driver_open(25), 0);
  mouse_report(0, false, 1, 1);
  int x, y;
  EXPECT_EQ(mouse_get_press(MOUSE_LEFT, &x, &y), 0);
  mouse_driver_close();
  video_use(&terminal_video);
}

TEST(InterruptFlag, SigintSetsTheBreakFlagInsteadOfEndingTheProgram) {
  ASSERT_EQ(break_handler_install(), 1);
  clear_interrupt_flag();
  std::raise(SIGINT);
  EXPECT_EQ(interrupt_flag(), INTERRUPT_BREAK);
  clear_interrupt_flag();
  break_handler_remove();
  struct sigaction now;
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Past the file-size limit (ulimit -f) a write fails as on a full disk; the
// default action of SIGXFSZ would end the editor with its text unsaved.
[[noreturn]] void write_past_the_limit(int fd) {
  termination_handlers_install();
  const struct rlimit limit = {512, 512};
  setrlimit(RLIMIT_FSIZE, &limit);
  char block[1024] = {};
  const ssize_t first = write(fd, block, sizeof block);  // the part that fits
  const ssize_t second = write(fd, block, sizeof block);
  std::_Exit(first == 512 && second < 0 && errno == EFBIG ? 0 : 1);
}

TEST(TerminationSignals, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
  char path[] = "/tmp/nib_fsize_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Runs in a child process, since the lowered limit would otherwise stay in force for the
  // remaining tests.
  EXPECT_EXIT(write_past_the_limit(fd), ::testing::ExitedWithCode(0), "");
  close(fd);
  unlink(path);
}

}  // namespace
}  // namespace nib
