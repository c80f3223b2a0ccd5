// A file too large for the buffer's 32-bit offsets (a sparse file just over
// 2 GiB), through the whole editor: named on the command line it is refused
// with "Out of memory - only part of file read" before anything is read, and
// a save and the exit after it leave it as it was; File
// Read refuses it the same way and leaves the buffer unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

constexpr off_t kHuge = (off_t{1} << 31) + 1;

// Makes the sparse file; false when the file system cannot hold one.
bool make_huge(const test::Scratch& s, const std::string& name) {
  s.write(name, "");
  return truncate(s.path(name).c_str(), kHuge) == 0;
}

// The file still has its length and is still sparse: nothing was written.
void expect_untouched(const test::Scratch& s, const std::string& name) {
  struct stat st {};
  ASSERT_EQ(stat(s.path(name).c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kHuge);
  EXPECT_LT(st.st_blocks, 64);
}

TEST(HugeFile, NamedOnTheCommandLineItIsRefusedBeforeAnythingIsRead) {
  test::Scratch s;
  ASSERT_TRUE(make_huge(s, "huge.c"));
  nib_test::TmuxSession tmux(nib_test::run_and_report(s.dir().string(), NIBEDIT_PATH " huge.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text("Out of memory - only part of file read : Press Esc")) << tmux.screen();
  tmux.send("\x1b");
  for (int i = 0; i < 100 && tmux.screen().find("Press Esc") != std::string::npos; ++i) usleep(20000);
  // Save (Shift F4) and exit: the buffer has no file and nothing to write.
  tmux.send("\x1b[1;2S");
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  expect_untouched(s, "huge.c");
  EXPECT_FALSE(std::filesystem::exists(s.path("huge.bak")));
  EXPECT_FALSE(std::filesystem::exists(s.path("huge.$$$")));
}

TEST(HugeFile, FileReadRefusesItAndTheBufferStaysUnchanged) {
  test::Scratch s;
  ASSERT_TRUE(make_huge(s, "huge.c"));
  s.write("a.c", "int x;\n");
  // Alt I, the name, Enter; Esc for the message; Alt X ends without a
  // question only when the buffer is unchanged.
  s.write("keys", "0x117\n\"huge.c\"\n13\n27\n0x12D\n");
  std::string out;
  ASSERT_EQ(s.run("NIB_HEADLESS=keys PATH= " NIBEDIT_PATH " a.c", &out), 0) << out;
  EXPECT_EQ(s.read("a.c"), "int x;\n");
  expect_untouched(s, "huge.c");
}

}  // namespace
}  // namespace nib
