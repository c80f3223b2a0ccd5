/*
 * Drives the block allocator's live count, its exhaustion policies, and the trap that turns a
 * program's end into a status. The fixture lifts any injected failure, sets policy 0 and opens the
 * allocator before a test, then resets both and closes it afterwards, so settings don't reach the
 * next test. Closing asserts that no block is live, so a fixture test must release what it
 * allocates. Code that ends the program runs under tk::run_trapped or in a death test's child
 * process.
 */
#include "tk/mem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "tk/check.h"

namespace {

struct MemTest : ::testing::Test {
  void SetUp() override {
    mem_fail_after(-1);
    mem_set_policy(0, nullptr);
    mem_open();
  }
  void TearDown() override {
    mem_fail_after(-1);
    mem_set_policy(0, nullptr);
    mem_close();
  }
};

TEST_F(MemTest, CountsLiveBlocksAndZeroSizesAreNull) {
  std::int32_t base = mem_count_now();
  EXPECT_EQ(mem_alloc(0), nullptr);
  EXPECT_EQ(mem_alloc_zero(0), nullptr);
  EXPECT_EQ(mem_count_now(), base);

  void* a = mem_alloc(10);
  auto* z = static_cast<unsigned char*>(mem_alloc_zero(64));
  char* d = mem_dup("hello");
  EXPECT_EQ(mem_count_now(), base + 3);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(z[i], 0);
  EXPECT_STREQ(d, "hello");
  EXPECT_EQ(mem_dup(nullptr), nullptr);

  a = mem_resize(a, 4000);  // resizing keeps the count
  EXPECT_EQ(mem_count_now(), base + 3);
  EXPECT_EQ(mem_resize(a, 0), nullptr);  // and size 0 releases
  EXPECT_EQ(mem_count_now(), base + 2);
  void* fresh = mem_resize(nullptr, 8);  // null grows from nothing
  EXPECT_EQ(mem_count_now(), base + 3);
  mem_release(nullptr);
  mem_release(fresh);
  mem_release(z);
  mem_release(d);
  EXPECT_EQ(mem_count_now(), base);
}

TEST_F(MemTest, ExhaustionPolicies) {
  mem_set_policy(2, nullptr);  // answer null
  mem_fail_after(0);
  EXPECT_EQ(mem_alloc(16), nullptr);
  EXPECT_EQ(mem_count_now(), 0);

  static int asked;
  asked = 0;
  // The handler's answer is itself a policy number: calls 1 and 2 answer 4, call 3 answers 2, and
  // the allocation then gives null.
  mem_set_policy(3, [] { return ++asked < 3 ? 4 : 2; });  // retry twice, then give up
  EXPECT_EQ(mem_alloc(16), nullptr);
  EXPECT_EQ(asked, 3);

  mem_set_policy(4, nullptr);  // retry: the countdown lets the third attempt through
  mem_fail_after(-1);
  void* p = mem_alloc(16);
  EXPECT_NE(p, nullptr);
  mem_release(p);
}

// Runs fn trapped with file descriptor 1 sent to a temporary file; answers
// what was written there.
std::string capture_fd1(int (*fn)(void*), int* status) {
  std::FILE* tmp = std::tmpfile();
  // Text already buffered must go to the real output before descriptor 1 is switched, or it would
  // land in the capture.
  std::fflush(stdout);
  int saved = ::dup(1);
  ::dup2(::fileno(tmp), 1);
  *status = tk::run_trapped(fn, nullptr);
  // Flushed again while descriptor 1 is still the temporary file, so that buffered text from fn is
  // captured.
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  std::rewind(tmp);
  std::string text;
  for (int c; (c = std::fgetc(tmp)) != EOF;) text += static_cast<char>(c);
  std::fclose(tmp);
  return text;
}

TEST_F(MemTest, ExhaustionWritesTheMessageAndEnds) {
  int status = 0;
  std::string text = capture_fd1(
      [](void*) -> int {
        mem_fail_after(0);
        mem_alloc(16);
        return 0;
      },
      &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(text, "Fatal error: out of memory\r\n");
}

using MemDeathTest = MemTest;

TEST_F(MemDeathTest, UnbalancedCloseReportsTheCount) {
  // The blocks are left over in the child process only, so the count in this process stays 0 and
  // TearDown can close.
  EXPECT_EXIT(
      {
        mem_alloc(1);
        mem_alloc(1);
        mem_close();
      },
      ::testing::ExitedWithCode(1), "Assertion failure: 'mem_count == 0' on line [0-9]+ in file 'tk/mem'");
  // SetUp has already opened the allocator, hence the close before the open. With no live block,
  // the release trips the count check.
  EXPECT_EXIT(
      {
        mem_close();
        mem_open();
        mem_release(reinterpret_cast<void*>(16));
      },
      ::testing::ExitedWithCode(1), "'mem_count > 0'");
}

TEST(TrapTest, ProgramEndReturnsToTheTrap) {
  int status = tk::run_trapped([](void*) -> int { tk::program_end(7); }, nullptr);
  EXPECT_EQ(status, 7);
  status = tk::run_trapped([](void*) -> int { return 3; }, nullptr);
  EXPECT_EQ(status, 3);
}

TEST(TrapTest, TrackedBlocksAreReleasedWholesale) {
  mem_track(true);
  int status = tk::run_trapped(
      [](void*) -> int {
        mem_open();
        for (int i = 0; i < 100; ++i) mem_alloc(32);
        mem_resize(mem_alloc(8), 1000);
        tk::program_end(1);
      },
      nullptr);
  EXPECT_EQ(status, 1);
  // The 100 blocks of the loop plus the one that was resized, which counts once.
  EXPECT_EQ(mem_count_now(), 101);
  mem_release_all();  // leak checking in the sanitizer build proves the blocks went
  mem_track(false);
  EXPECT_EQ(mem_count_now(), 0);
}

}  // namespace
