// Saving never loses the file: every DOS call of a save made to fail in
// turn, a disk that fills up at every interesting point, an interruption,
// and the editor killed at random moments of saving a large file. Each time
// the file holds its complete old text, or (only once the save is through)
// the complete new one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "file_fixture.h"

namespace nib::test {
namespace {

// Program-like lines of 20 to 100 characters with tabs, CR LF (a cheap
// generator: the sanitizer build makes megabytes of them too).
std::string source_text(std::size_t bytes, unsigned seed) {
  std::uint64_t state = seed;
  auto next = [&state](unsigned n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(state >> 33) % n;
  };
  std::string text;
  text.reserve(bytes + 128);
  while (text.size() < bytes) {
    const unsigned length = 20 + next(81), tabs = next(4);
    text.append(tabs, '\t');
    for (unsigned i = tabs; i < length; ++i) text += static_cast<char>('a' + next(26));
    text += "\r\n";
  }
  return text;
}

class SaveSafety : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    settings.append_eof = 0;
    old_ = source_text(10000, 1);  // five chunks: several writes
    put("f.c", old_);
    put("f.bak", "the previous backup\r\n");
    ASSERT_EQ(load("f.c"), 1);
    insert_or_report("new\n", 4);
    new_ = "new\r\n" + old_;
  }

  // One save with whatever fault is armed: checks what a failed save must
  // leave and answers whether it failed.
  bool save_fails(const std::string& what) {
    SCOPED_TRACE(what);
    standin_log().clear();
    std::strcpy(settings.buffer_files[0], current_buffer.file_name);
    current_buffer.modified = 1;
    const int ok = save_buffer(0);
    dos_faults_clear();
    if (ok) {
      EXPECT_EQ(get("f.c"), new_);
      return false;
    }
    EXPECT_EQ(get("f.c"), old_);
    EXPECT_EQ(current_buffer.modified, 1);
    // Shown once, with the message of its kind.
    const std::vector<std::string>& shown = standin_log();
    EXPECT_EQ(shown.size(), 1u);
    // A device error is reported as such (86), ahead of the write error.
    if (!shown.empty()) {
      EXPECT_TRUE(shown[0] == "error 10" || shown[0] == "error 12" || shown[0] == "error 86") << shown[0];
    }
    return true;
  }

  std::string old_, new_;
};

TEST_F(SaveSafety, EveryCallOfASaveFailingInTurnLeavesTheFileIntact) {
  struct Fault {
    DosCall call;
    int err;
    const char* name;
  };
  const Fault faults[] = {
      {DosCall::CREATE, EROFS, "create"}, {DosCall::WRITE, ENOSPC, "write"},
      {DosCall::WRITE, EIO, "device error on write"}, {DosCall::COMMIT, EIO, "commit"},
      {DosCall::CLOSE, ENOSPC, "close"},  {DosCall::LINK, EACCES, "backup"},
      {DosCall::REPLACE, EACCES, "final rename"},
  };
  for (const Fault& f : faults) {
    int failures = 0;
    for (int n = 0;; ++n) {
      dos_fault(f.call, n, f.err, 1);
      if (!save_fails(std::string(f.name) + " after " + std::to_string(n))) break;
      clear_interrupt_flag();
      ++failures;
      ASSERT_LT(n, 20);
    }
    EXPECT_GE(failures, 1) << f.name;
    // The save that went through made the new text the old one.
    put("f.c", old_);
  }
}

TEST_F(SaveSafety, AFullDiskAtAnyPointFailsTheSaveWithMessage12) {
  const long long size = static_cast<long long>(new_.size());
  for (long long room : {0LL, 1LL, 2047LL, 2048LL, 4096LL, size - 1}) {
    dos_fault_disk_space(room);
    EXPECT_TRUE(save_fails("room for " + std::to_string(room)));
    EXPECT_EQ(standin_log(), std::vector<std::string>{"error 12"});
    EXPECT_EQ(settings.buffer_files[0][0], '\0');  // not remembered for the next start
  }
  // With the end mark one byte more is needed.
  settings.append_eof = 1;
  dos_fault_disk_space(size);
  EXPECT_TRUE(save_fails("no room for the end mark"));
  new_ += '\x1a';
  dos_fault_disk_space(size + 1);
  EXPECT_FALSE(save_fails("room for all"));
  EXPECT_EQ(get("f.bak"), old_);
}

TEST_F(SaveSafety, AFailedCreateOrRenameLeavesFileAndTextAsTheyWere) {
  dos_fault(DosCall::CREATE, 0, EROFS);
  EXPECT_TRUE(save_fails("create"));
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 10"});
  EXPECT_EQ(settings.buffer_files[0][0], '\0');
  EXPECT_EQ(get("f.bak"), "the previous backup\r\n");

  // The final rename: the temporary file goes again.
  dos_fault(DosCall::REPLACE, 0, EACCES);
  EXPECT_TRUE(save_fails("rename"));
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 12"});
  EXPECT_EQ(entries(), (std::vector<std::string>{"f.bak", "f.c"}));
}

TEST_F(SaveSafety, AnInterruptedSaveDeletesItsTemporaryFile) {
  set_interrupt_flag(INTERRUPT_BREAK);
  EXPECT_EQ(save_buffer(0), 0);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 39"});
  EXPECT_EQ(get("f.c"), old_);
  EXPECT_EQ(entries(), (std::vector<std::string>{"f.bak", "f.c"}));
  EXPECT_EQ(get("f.bak"), "the previous backup\r\n");
}

// A child saves a large file while the parent kills it after a random
// delay within the time a save takes; over many rounds the kills land in
// every phase: writing, committing, the backup, the rename.
TEST_F(FileTest, KilledWhileSavingTheFileIsAlwaysTheOldOrTheNewText) {
  settings.append_eof = 0;
  std::string text = source_text(6 << 20, 2);
  put("big.c", text);
  ASSERT_EQ(load("big.c"), 1);

  // Saves in a child that has the text loaded, marked with `mark` in front;
  // the parent kills it `delay` after it started the save (or lets it end).
  auto save_in_child = [&](const std::string& mark, std::chrono::microseconds delay, bool kill_it) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      insert_or_report(mark.data(), static_cast<std::int32_t>(mark.size()));
      if (write(ready[1], "s", 1) != 1) _exit(2);
      _exit(save_buffer(0) == 1 ? 0 : 1);
    }
    close(ready[1]);
    char c;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    const auto saving = std::chrono::steady_clock::now();
    if (kill_it) {
      std::this_thread::sleep_for(delay);
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - saving);
  };

  // One save to time it.
  const auto full = save_in_child("0\n", {}, false);
  std::string expected_new = "0\r\n" + text;
  ASSERT_EQ(get("big.c"), expected_new);
  std::string old_text = expected_new;

  std::mt19937 rng(12345);
  std::uniform_int_distribution<long> when(0, full.count() * 3 / 2);
  // Round 1 is killed at once (before anything can have replaced the file),
  // the last one is not killed at all; the rounds between are killed at
  // random moments of the save, whatever the machine's load makes of them.
  constexpr int kRounds = 16;
  for (int round = 1; round <= kRounds; ++round) {
    const std::string mark = std::to_string(round) + "\n";
    // The child's buffer is the parent's: the text as loaded, and each mark
    // is put in front of what the file held when loaded ("0\n" is not in
    // memory here), so the new text is the mark before the loaded text.
    const std::string new_text = std::to_string(round) + "\r\n" + text;
    const bool kill_it = round < kRounds;
    save_in_child(mark, std::chrono::microseconds(round == 1 ? 0 : when(rng)), kill_it);
    const std::string now = get("big.c");
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(now == old_text || now == new_text) << "a file of " << now.size() << " bytes";
    if (round == 1) {
      EXPECT_EQ(now, old_text);
    }
    if (!kill_it) {
      EXPECT_EQ(now, new_text);
    }
    if (now == new_text) old_text = new_text;
  }
}

}  // namespace
}  // namespace nib::test
