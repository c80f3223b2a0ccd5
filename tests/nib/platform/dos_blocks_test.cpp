// The DOS file calls saving relies on, over real host directories: reads
// ahead and writes behind in large blocks that callers cannot tell from
// direct calls, commit, link and replace (also across host file systems,
// keeping owners), temporary files at free names, attributes, link counts
// and the files symbolic links lead to, and failures injected through the
// fault seam.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "nib/platform/dos.h"
#include "nib/platform/dos_faults.h"
#include "nib/platform/interrupt.h"

namespace nib {
namespace {

// D:\ on a scratch directory in /tmp and E:\ on one in /dev/shm (another
// file system, where the host can neither rename nor link across).
class DosBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    char d[] = "/tmp/nXXXXXX", e[] = "/dev/shm/nXXXXXX";
    ASSERT_NE(mkdtemp(d), nullptr);
    ASSERT_NE(mkdtemp(e), nullptr);
    root = d;
    other = e;
    setenv("NIB_MOUNTS", ("D:\\=" + root + ";E:\\=" + other).c_str(), 1);
    ASSERT_EQ(dos_init(), 1);
  }
  void TearDown() override {
    dos_faults_clear();
    clear_interrupt_flag();
    unsetenv("NIB_MOUNTS");
    std::system(("rm -rf '" + root + "' '" + other + "'").c_str());
    dos_init();
  }
  static void put(const std::string& host, const std::string& text) { std::ofstream(host, std::ios::binary) << text; }
  static std::string get(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string pattern(std::size_t n) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i * 7 % 26);
    return s;
  }
  std::string root, other;
};

TEST_F(DosBlocks, SmallReadsAndSeeksSeeTheFileAsItIs) {
  const std::string text = pattern(200000);
  put(root + "/big.txt", text);
  const int h = dos_open("d:\\big.txt", DOS_READ);
  ASSERT_GE(h, 0);
  std::string got;
  char buf[2048];
  for (int n; (n = dos_read(h, buf, 2048)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  EXPECT_EQ(got, text);
  EXPECT_EQ(dos_seek(h, 70000, DOS_SEEK_SET), 70000);
  ASSERT_EQ(dos_read(h, buf, 10), 10);
  EXPECT_EQ(std::string(buf, 10), text.substr(70000, 10));
  EXPECT_EQ(dos_seek(h, -5, DOS_SEEK_CUR), 70005);  // from where the caller is, not the host
  ASSERT_EQ(dos_read(h, buf, 10), 10);
  EXPECT_EQ(std::string(buf, 10), text.substr(70005, 10));
  EXPECT_EQ(dos_close(h), 0);
}

TEST_F(DosBlocks, WritesBehindReachTheFileByCommitSeekAndClose) {
  const int h = dos_create("d:\\out.txt", DOS_ATTR_NORMAL);
  ASSERT_GE(h, 0);
  std::string written;
  for (int i = 0; i < 100; ++i) {
    const std::string piece = pattern(1000 + static_cast<std::size_t>(i));
    ASSERT_EQ(dos_write(h, piece.data(), static_cast<unsigned>(piece.size())), static_cast<int>(piece.size()));
    written += piece;
  }
  EXPECT_EQ(dos_commit(h), 0);
  EXPECT_EQ(get(root + "/out.txt"), written);
  ASSERT_EQ(dos_write(h, "tail", 4), 4);
  EXPECT_EQ(dos_seek(h, 0, DOS_SEEK_SET), 0);  // the created handle reads back what it wrote
  char buf[4];
  ASSERT_EQ(dos_read(h, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), written.substr(0, 4));
  EXPECT_EQ(dos_close(h), 0);
  EXPECT_EQ(get(root + "/out.txt"), written + "tail");
}

TEST_F(DosBlocks, AFullDiskFailsALaterCallOnTheHandleAndEveryOneAfter) {
  // Small writes wait in the block; the disk fills when it goes out.
  dos_fault_disk_space(1000);
  int h = dos_create("d:\\full.txt", DOS_ATTR_NORMAL);
  const std::string piece = pattern(2000);
  int failed_at = -1;
  for (int i = 0; i < 100 && failed_at < 0; ++i) {
    if (dos_write(h, piece.data(), 2000) != 2000) failed_at = i;
  }
  EXPECT_GT(failed_at, 0);
  EXPECT_EQ(dos_error(), DOS_DISK_FULL);
  EXPECT_EQ(dos_write(h, "x", 1), -1);
  EXPECT_EQ(dos_close(h), -1);
  EXPECT_EQ(dos_error(), DOS_DISK_FULL);

  // What waits when the file is closed fails the close.
  dos_fault_disk_space(10);
  h = dos_create("d:\\full2.txt", DOS_ATTR_NORMAL);
  EXPECT_EQ(dos_write(h, piece.data(), 100), 100);
  EXPECT_EQ(dos_commit(h), -1);
  EXPECT_EQ(dos_close(h), -1);
  EXPECT_EQ(get(root + "/full2.txt"), piece.substr(0, 10));
}

TEST_F(DosBlocks, ReplaceTakesTheNameInOneStepKeepingSpellingAndPermissions) {
  put(root + "/Main.CPP", "old");
  chmod((root + "/Main.CPP").c_str(), 0640);
  put(root + "/main.$$$", "new");
  ASSERT_EQ(dos_link("d:\\main.cpp", "d:\\main.bak"), 0);
  ASSERT_EQ(dos_replace("d:\\main.$$$", "d:\\main.cpp"), 0);
  EXPECT_EQ(get(root + "/Main.CPP"), "new");
  EXPECT_EQ(get(root + "/main.bak"), "old");
  EXPECT_FALSE(std::ifstream(root + "/main.$$$").good());
  struct stat st;
  ASSERT_EQ(stat((root + "/Main.CPP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Onto a name that does not exist yet; a directory is never a target.
  put(root + "/t.$$$", "fresh");
  EXPECT_EQ(dos_replace("d:\\t.$$$", "d:\\t.c"), 0);
  EXPECT_EQ(get(root + "/t.c"), "fresh");
  mkdir((root + "/dir").c_str(), 0755);
  EXPECT_EQ(dos_replace("d:\\t.c", "d:\\dir"), -1);
  EXPECT_EQ(dos_link("d:\\dir", "d:\\dir2"), -1);
  EXPECT_EQ(dos_link("d:\\missing.c", "d:\\m.bak"), -1);
  EXPECT_EQ(dos_error(), DOS_FILE_NOT_FOUND);
  EXPECT_EQ(dos_link("d:\\t.c", "d:\\main.bak"), -1);  // the second name must be free
}

TEST_F(DosBlocks, LinkAndReplaceAcrossFileSystemsCopyAndCommit) {
  put(root + "/f.c", "old text");
  chmod((root + "/f.c").c_str(), 0600);
  ASSERT_EQ(dos_link("d:\\f.c", "e:\\f.c"), 0);  // the backup on the other file system
  EXPECT_EQ(get(other + "/f.c"), "old text");
  EXPECT_EQ(get(root + "/f.c"), "old text");
  put(other + "/f.$$$", "new text");
  ASSERT_EQ(dos_replace("e:\\f.$$$", "d:\\f.c"), 0);
  EXPECT_EQ(get(root + "/f.c"), "new text");
  EXPECT_FALSE(std::ifstream(other + "/f.$$$").good());
  struct stat st;
  ASSERT_EQ(stat((root + "/f.c").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + root + "' | grep -v '^f.c$')\"").c_str()), 0);  // no copy left beside it
}

TEST_F(DosBlocks, TemporaryFilesTakeAFreeNameBesideTheOneAskedFor) {
  put(root + "/f.$$$", "another program's");
  put(root + "/f.$01", "");
  char name[] = "d:\\f.$$$";
  int h = dos_create_temp(name, DOS_ATTR_NORMAL, "d:\\f.$02");
  ASSERT_GE(h, 0);
  EXPECT_STREQ(name, "d:\\f.$03");  // $02 is the name to avoid
  dos_close(h);
  EXPECT_EQ(get(root + "/f.$$$"), "another program's");
  char plain[] = "d:\\nib.cfg~";  // no three-letter extension: only the name itself
  put(root + "/nib.cfg~", "");
  EXPECT_EQ(dos_create_temp(plain, DOS_ATTR_NORMAL, nullptr), -1);
  EXPECT_EQ(dos_error(), DOS_FILE_EXISTS);
}

TEST_F(DosBlocks, TemporaryFilesArePrivateUntilTheyTakeAFilesPlace) {
  const mode_t mask = umask(022);
  auto mode_of = [](const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  put(root + "/s.c", "secret");
  chmod((root + "/s.c").c_str(), 0640);
  for (const char* target : {"d:\\s.c", "d:\\new.c", "e:\\new.c"}) {
    SCOPED_TRACE(target);
    char name[] = "d:\\s.$$$";
    const int h = dos_create_temp(name, DOS_ATTR_NORMAL, nullptr);
    ASSERT_GE(h, 0);
    EXPECT_EQ(mode_of(root + "/s.$$$"), 0600u);
    dos_close(h);
    ASSERT_EQ(dos_replace(name, target), 0);
  }
  EXPECT_EQ(mode_of(root + "/s.c"), 0640u);  // the old file's
  EXPECT_EQ(mode_of(root + "/new.c"), 0644u);  // any new file's
  EXPECT_EQ(mode_of(other + "/new.c"), 0644u);
  umask(mask);
}

// A temporary file goes out in larger blocks, its disk writes started on
// the way: what reaches the file is still exactly what was written, in
// order, and a full disk still fails a later call and the commit.
TEST_F(DosBlocks, TemporaryFilesGoOutInLargeBlocksExactlyAsWritten) {
  const std::string text = pattern(9 * 1024 * 1024 + 17);
  char name[] = "d:\\big.$$$";
  int h = dos_create_temp(name, DOS_ATTR_NORMAL, nullptr);
  ASSERT_GE(h, 0);
  std::size_t at = 0, piece = 1;
  auto write_up_to = [&](std::size_t end) {
    while (at < end) {
      const std::size_t n = std::min(piece, end - at);
      ASSERT_EQ(dos_write(h, text.data() + at, static_cast<unsigned>(n)), static_cast<int>(n));
      at += n;
      piece = piece * 7 % 5003 + 1;  // 1 to 5003 bytes
    }
  };
  write_up_to(3000000);
  piece = 1500000;  // larger than any block: straight through
  write_up_to(4500000);
  write_up_to(text.size());
  EXPECT_EQ(dos_commit(h), 0);
  EXPECT_EQ(get(root + "/big.$$$"), text);
  EXPECT_EQ(dos_close(h), 0);

  dos_fault_disk_space(3 * 1024 * 1024 + 5);
  char full[] = "d:\\full.$$$";
  h = dos_create_temp(full, DOS_ATTR_NORMAL, nullptr);
  ASSERT_GE(h, 0);
  int failed_at = -1;
  for (int i = 0; i < 3000 && failed_at < 0; ++i) {
    if (dos_write(h, text.data() + 4000 * i, 4000) != 4000) failed_at = i;
  }
  EXPECT_GT(failed_at, 3 * 1024 * 1024 / 4000);
  EXPECT_EQ(dos_error(), DOS_DISK_FULL);
  EXPECT_EQ(dos_commit(h), -1);
  EXPECT_EQ(dos_close(h), -1);
  EXPECT_EQ(get(root + "/full.$$$"), text.substr(0, 3 * 1024 * 1024 + 5));
}

TEST_F(DosBlocks, AttributesNamesAndTheFilesLinksLeadTo) {
  put(root + "/t.c", "text");
  mkdir((root + "/sub").c_str(), 0755);
  ASSERT_EQ(symlink("sub/../t.c", (root + "/rel.c").c_str()), 0);
  ASSERT_EQ(symlink((root + "/rel.c").c_str(), (root + "/abs.c").c_str()), 0);
  ASSERT_EQ(symlink("sub/new.c", (root + "/dangle.c").c_str()), 0);
  ASSERT_EQ(symlink("loop.c", (root + "/loop.c").c_str()), 0);
  ASSERT_EQ(symlink("nodir/x.c", (root + "/away.c").c_str()), 0);
  char out[128];
  struct Case {
    const char* path;
    const char* real;  // null: fails
  };
  for (const Case c : {Case{"d:\\t.c", "d:\\t.c"}, Case{"d:\\nothere.c", "d:\\nothere.c"},
                       Case{"d:\\rel.c", "D:\\T.C"}, Case{"d:\\abs.c", "D:\\T.C"},
                       Case{"d:\\dangle.c", "D:\\SUB\\NEW.C"}, Case{"d:\\loop.c", nullptr},
                       Case{"d:\\away.c", nullptr}}) {
    SCOPED_TRACE(c.path);
    if (c.real == nullptr) {
      EXPECT_EQ(dos_true_name(c.path, out, sizeof out), -1);
      EXPECT_EQ(dos_error(), DOS_PATH_NOT_FOUND);
    } else {
      ASSERT_EQ(dos_true_name(c.path, out, sizeof out), 0);
      EXPECT_STREQ(out, c.real);
    }
  }

  EXPECT_EQ(dos_link_count("d:\\t.c"), 1);
  ASSERT_EQ(link((root + "/t.c").c_str(), (root + "/u.c").c_str()), 0);
  EXPECT_EQ(dos_link_count("d:\\rel.c"), 2);  // through the link
  EXPECT_EQ(dos_link_count("d:\\nothere.c"), -1);

  EXPECT_EQ(dos_get_attrib("d:\\t.c"), DOS_ATTR_NORMAL);
  EXPECT_EQ(dos_get_attrib("d:\\sub"), DOS_ATTR_DIRECTORY);
  chmod((root + "/t.c").c_str(), 0444);  // no write bit: read-only for root too
  EXPECT_EQ(dos_get_attrib("d:\\t.c"), DOS_ATTR_READONLY);
  EXPECT_EQ(dos_get_attrib("d:\\nothere.c"), -1);
  EXPECT_EQ(dos_error(), DOS_FILE_NOT_FOUND);
}

TEST_F(DosBlocks, ReplaceGivesTheNewFileTheOldOnesOwnerAcrossFileSystemsToo) {
  if (geteuid() != 0) GTEST_SKIP() << "only root gives files away";
  for (const char* temp : {"d:\\o.$$$", "e:\\o.$$$"}) {
    SCOPED_TRACE(temp);
    put(root + "/o.c", "old");
    ASSERT_EQ(chown((root + "/o.c").c_str(), 65534, 65534), 0);
    chmod((root + "/o.c").c_str(), 0640);
    put((temp[0] == 'd' ? root : other) + "/o.$$$", "new");
    ASSERT_EQ(dos_replace(temp, "d:\\o.c"), 0);
    struct stat st;
    ASSERT_EQ(stat((root + "/o.c").c_str(), &st), 0);
    EXPECT_EQ(get(root + "/o.c"), "new");
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

TEST_F(DosBlocks, InjectedFaultsFailTheirCallAfterTheCountdown) {
  put(root + "/a.c", "text");
  dos_fault(DosCall::OPEN, 1, EACCES, 1);
  int h = dos_open("d:\\a.c", DOS_READ);
  EXPECT_GE(h, 0);
  dos_close(h);
  EXPECT_EQ(dos_open("d:\\a.c", DOS_READ), -1);
  EXPECT_EQ(dos_error(), DOS_ACCESS_DENIED);
  h = dos_open("d:\\a.c", DOS_READ);  // once only
  EXPECT_GE(h, 0);
  dos_fault(DosCall::READ, 0, EIO);
  char buf[4];
  EXPECT_EQ(dos_read(h, buf, 4), -1);
  EXPECT_EQ(interrupt_flag(), INTERRUPT_CRITICAL);  // a device error is a critical error
  dos_fault(DosCall::CLOSE, 0, EIO);
  EXPECT_EQ(dos_close(h), -1);
  EXPECT_EQ(fcntl(h, F_GETFD), -1);  // closed all the same
}

}  // namespace
}  // namespace nib
