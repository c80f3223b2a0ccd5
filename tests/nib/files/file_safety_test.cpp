// Saving never loses the file: every DOS call of a save made to fail in
// turn, a disk that fills up at every interesting point, an interruption,
// and the editor killed at random moments of saving a large file. Each time
// the file holds its complete old text, or (only once the save is through)
// the complete new one.
#include <signal.h>
#include <sys/stat.h>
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

constexpr int kBackupTries = 8;  // the save tries the backup name again as often, when taken meanwhile

struct Fault {
  DosCall call;
  int err;
  const char* name;
};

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
    for (const std::string& e : entries()) {
      EXPECT_EQ(e.find(".$"), std::string::npos) << e << " left";  // no temporary file
    }
    // Shown once, with the message of its kind.
    const std::vector<std::string>& shown = standin_log();
    EXPECT_EQ(shown.size(), 1u);
    // A device error is reported as such (86), ahead of the write error.
    if (!shown.empty()) {
      EXPECT_TRUE(shown[0] == "error 10" || shown[0] == "error 12" || shown[0] == "error 86") << shown[0];
    }
    return true;
  }

  // Makes each of `faults` fail in turn at every point of a save, until a
  // save goes through (`each` checks after every save whether it failed);
  // each fault makes at least one save fail.
  template <typename Each>
  void fail_in_turn(const std::vector<Fault>& faults, Each each) {
    for (const Fault& f : faults) {
      int failures = 0;
      for (int n = 0;; ++n) {
        dos_fault(f.call, n, f.err, 1);
        const bool failed = save_fails(std::string(f.name) + " after " + std::to_string(n));
        clear_interrupt_flag();
        each(failed);
        if (!failed) break;
        ++failures;
        ASSERT_LT(n, 20);
      }
      EXPECT_GE(failures, 1) << f.name;
      // The save that went through made the new text the old one.
      put("f.c", old_);
    }
  }

  std::string old_, new_;
};

TEST_F(SaveSafety, EveryCallOfASaveFailingInTurnLeavesTheFileIntact) {
  fail_in_turn({{DosCall::CREATE, EROFS, "create"},
                {DosCall::WRITE, ENOSPC, "write"},
                {DosCall::WRITE, EIO, "device error on write"},
                {DosCall::COMMIT, EIO, "commit"},
                {DosCall::CLOSE, ENOSPC, "close"},
                {DosCall::LINK, EACCES, "backup"},
                {DosCall::REPLACE, EACCES, "final rename"}},
               [](bool) {});
}

// A file with a second name is written in place once its backup copy is on
// the disk; a failure on the way puts the old text back from that copy.
TEST_F(SaveSafety, AHardLinkedFileKeepsItsLinksThroughEveryFailure) {
  fs::create_hard_link(root_ / "f.c", root_ / "g.c");
  fail_in_turn({{DosCall::CREATE, ENOSPC, "create"},
                {DosCall::COPY, ENOSPC, "backup copy"},
                {DosCall::OPEN, EACCES, "open"},
                {DosCall::READ, EIO, "read"},
                {DosCall::WRITE, ENOSPC, "write"},
                {DosCall::COMMIT, EIO, "commit"},
                {DosCall::CLOSE, ENOSPC, "close"}},
               [this](bool failed) {
                 EXPECT_EQ(get("g.c"), get("f.c"));
                 EXPECT_EQ(fs::hard_link_count(root_ / "f.c"), 2u);
                 if (!failed) {
                   EXPECT_EQ(get("f.bak"), old_);  // a copy, not a third name
                 }
               });
}

// A save cut short after the backup took its name leaves the backup as the
// file's second name; the next save is no save of a hard-linked file.
TEST_F(SaveSafety, ABackupLeftAsTheFilesSecondNameIsNoHardLink) {
  fs::remove(root_ / "f.bak");
  fs::create_hard_link(root_ / "f.c", root_ / "f.bak");
  struct stat before;
  ASSERT_EQ(stat((root_ / "f.c").c_str(), &before), 0);
  EXPECT_FALSE(save_fails("after a cut-short save"));
  struct stat after;
  ASSERT_EQ(stat((root_ / "f.c").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced in one step, not written over
  EXPECT_EQ(get("f.bak"), old_);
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

TEST_F(SaveSafety, ABackupNameThatCannotBeUsedIsMessage10AndAFullDiskThereMessage12) {
  fs::remove(root_ / "f.bak");
  fs::create_directory(root_ / "f.bak");
  EXPECT_TRUE(save_fails("a directory named like the backup"));
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 10"});
  fs::remove(root_ / "f.bak");
  put("f.bak", "the previous backup\r\n");
  dos_fault(DosCall::LINK, 0, ENOSPC, kBackupTries);
  EXPECT_TRUE(save_fails("a full disk at the backup"));
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 12"});
}

TEST_F(SaveSafety, AFileTheUserMayNotWriteIsReadOnlyAndItsSaveChangesNothing) {
  // No write bit for anyone: read-only for every user, root too.
  fs::permissions(root_ / "f.c", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(save_fails("mode 0444"));
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 10"});
  EXPECT_EQ(get("f.bak"), "the previous backup\r\n");
  EXPECT_EQ(fs::status(root_ / "f.c").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(SaveSafety, AnotherProgramsTemporaryFileIsNeverTouched) {
  // Another editor saving f.h is writing f.$$$ (its temporary file) now.
  put("f.$$$", "another editor's save in progress");
  reset_buffer();
  ASSERT_EQ(load("f.c"), 1);  // the check that the directory can be written
  EXPECT_EQ(get("f.$$$"), "another editor's save in progress");
  EXPECT_EQ(entries(), (std::vector<std::string>{"f.$$$", "f.bak", "f.c"}));
  insert_or_report("new\n", 4);
  ASSERT_EQ(save_buffer(0), 1);  // through a free name beside it
  EXPECT_EQ(get("f.c"), new_);
  EXPECT_EQ(get("f.bak"), old_);
  EXPECT_EQ(get("f.$$$"), "another editor's save in progress");
  EXPECT_EQ(entries(), (std::vector<std::string>{"f.$$$", "f.bak", "f.c"}));
  // Every free name taken: the save cannot make a temporary file.
  for (int k = 1; k < 100; ++k) put("f.$" + std::string(k < 10 ? "0" : "") + std::to_string(k), "");
  current_buffer.modified = 1;
  EXPECT_EQ(save_buffer(0), 0);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 10"});
  EXPECT_EQ(get("f.c"), new_);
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
