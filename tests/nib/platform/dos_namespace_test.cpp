// The DOS namespace over a temporary directory mounted as D:\.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nib/platform/dos.h"
#include "nib/platform/dos_errors.h"
#include "nib/platform/dos_host_names.h"
#include "nib/platform/dos_namespace.h"
#include "nib/platform/interrupt.h"

namespace nib {
namespace {

// Gives each test an empty scratch directory as D:\. NIB_MOUNTS has to be set before dos_init,
// which reads the mounts from it and returns 1 when it accepts them all; a test that changes the
// variable must call dos_init again.
class DosNamespace : public ::testing::Test {
 protected:
  void SetUp() override {
    // A valid 8.3 name: its DOS name does not depend on what else is in /tmp.
    char tmpl[] = "/tmp/nXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    setenv("NIB_MOUNTS", ("D:\\=" + root).c_str(), 1);
    ASSERT_EQ(dos_init(), 1);
  }
  void TearDown() override {
    unsetenv("NIB_MOUNTS");
    std::system(("rm -rf '" + root + "'").c_str());
    // Run again with the variable gone, so that no mount on the deleted directory is carried into
    // the next test.
    dos_init();
  }
  // The temporary stream is closed at the end of the statement, so the text is in the file when
  // this returns. Directories in `rel` must exist already; an old file of that name is
  // overwritten.
  void put(const std::string& rel, const std::string& text) { std::ofstream(root + "/" + rel) << text; }
  std::string get(const std::string& rel) {
    std::ifstream in(root + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Asks ls instead of the DOS calls, so that the true host spelling shows, along with names that
  // begin with a dot.
  std::set<std::string> host_names() {
    std::set<std::string> out;
    std::string cmd = "ls -A '" + root + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char line[256];
    while (fgets(line, sizeof line, p)) {
      std::string s = line;
      s.pop_back();
      out.insert(s);
    }
    pclose(p);
    return out;
  }
  // Returns a failed open as text, so one comparison covers both outcomes: "<error 2>" is file not
  // found, 3 path not found and 15 an invalid drive. At most 256 bytes are read, and a failed read
  // looks like an empty file.
  std::string read_dos(const char* path) {
    int h = dos_open(path, DOS_READ);
    if (h < 0) return "<error " + std::to_string(dos_error()) + ">";
    char buf[256];
    int n = dos_read(h, buf, sizeof buf);
    dos_close(h);
    return std::string(buf, n > 0 ? n : 0);
  }
  // Every name find first/next reports for `pattern`, with its attributes.
  std::vector<std::string> find_all(const char* pattern, int attrib) {
    std::vector<std::string> out;
    DosFind f;
    for (int rc = dos_find_first(pattern, attrib, &f); rc == 0; rc = dos_find_next(&f))
      out.push_back(std::string(f.name) + "/" + std::to_string(f.attrib));
    // A search that runs out, or finds nothing at all, must have released its state by itself;
    // only one abandoned midway needs dos_find_close.
    EXPECT_EQ(f.search, nullptr);
    return out;
  }
  std::string root;
};

TEST_F(DosNamespace, CaseInsensitiveLookupAndAliases) {
  mkdir((root + "/Src").c_str(), 0755);
  put("Src/Main.CPP", "main");
  put("Src/verylongname.text", "long");
  put("Src/a.c", "lower");
  put("Src/A.C", "upper");
  EXPECT_EQ(read_dos("d:\\src\\main.cpp"), "main");
  EXPECT_EQ(read_dos("D:/SRC/MAIN.CPP"), "main");
  EXPECT_EQ(read_dos("d:\\src\\verylo~1.tex"), "long");
  EXPECT_EQ(read_dos("d:\\src\\A~1.C"), "upper");  // "A.C" sorts before "a.c"
  EXPECT_EQ(read_dos("d:\\src\\a~2.c"), "lower");
  EXPECT_EQ(read_dos("d:\\src\\..\\src\\.\\main.cpp"), "main");
  // Neither has the DOS name A.C any more; the exact host spelling still finds each.
  EXPECT_EQ(read_dos("d:\\src\\a.c"), "lower");
  EXPECT_EQ(read_dos("d:\\src\\A.C"), "upper");
  // This is neither file's exact spelling, and the twins have given up the DOS name A.C for
  // aliases, so the lookup fails instead of picking one of them.
  EXPECT_EQ(read_dos("d:\\src\\a.C"), "<error 2>");
  EXPECT_STREQ(dos_host_path("d:\\src\\verylo~1.tex"), (root + "/Src/verylongname.text").c_str());
}

TEST_F(DosNamespace, FindFirstNextWildcardsAndAttributes) {
  mkdir((root + "/sub").c_str(), 0755);
  put("main.c", "12345");
  put("util.c", "");
  put("util.h", "");
  put("Makefile", "");
  put("verylongname.c", "");
  put(".hidden.c", "");
  put("ro.c", "");
  chmod((root + "/ro.c").c_str(), 0444);
  // Names come in host order. The file with the leading dot counts as hidden and is left out
  // unless asked for, whereas the read-only one is reported (attribute 1) without being asked for.
  EXPECT_EQ(find_all("d:\\*.c", 0),
            (std::vector<std::string>{"MAIN.C/0", "RO.C/1", "UTIL.C/0", "VERYLO~1.C/0"}));
  EXPECT_EQ(find_all("d:\\*.c", DOS_ATTR_HIDDEN).front(), "HIDDEN~1.C/2");
  // A pattern without a dot matches only names without an extension, which leaves out every .c and
  // .h file here. Attribute 16 is the directory bit.
  EXPECT_EQ(find_all("d:\\*", DOS_ATTR_DIRECTORY), (std::vector<std::string>{"MAKEFILE/0", "SUB/16"}));
  EXPECT_EQ(find_all("d:\\sub\\*.*", DOS_ATTR_DIRECTORY), (std::vector<std::string>{"./16", "../16"}));
  EXPECT_EQ(find_all("d:\\u?il.*", 0), (std::vector<std::string>{"UTIL.C/0", "UTIL.H/0"}));
  DosFind f;
  ASSERT_EQ(dos_find_first("D:\\MAIN.C", 0, &f), 0);
  EXPECT_EQ(f.size, 5u);
  EXPECT_NE(f.date, 0);
  dos_find_close(&f);
  dos_find_close(&f);  // twice is harmless
  // An existing directory with no match and a missing directory both fail, but with different
  // codes.
  EXPECT_EQ(dos_find_first("d:\\*.xyz", 0, &f), -1);
  EXPECT_EQ(dos_error(), DOS_FILE_NOT_FOUND);
  EXPECT_EQ(dos_find_first("d:\\nodir\\*.*", 0, &f), -1);
  EXPECT_EQ(dos_error(), DOS_PATH_NOT_FOUND);
}

TEST_F(DosNamespace, CreateResolvesExistingNamesAndKeepsNewOnesAsAsked) {
  put("Main.CPP", "old");
  int h = dos_create("d:\\main.cpp", 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(dos_write(h, "new", 3), 3);
  EXPECT_EQ(dos_close(h), 0);
  h = dos_create("d:\\fresh.c", 0);
  ASSERT_GE(h, 0);
  dos_close(h);
  // Two names, not three: creating main.cpp reused Main.CPP instead of putting a second file
  // beside it, which a case-sensitive host would allow.
  EXPECT_EQ(host_names(), (std::set<std::string>{"Main.CPP", "fresh.c"}));
  EXPECT_EQ(get("Main.CPP"), "new");
}

TEST_F(DosNamespace, CreateNewOnlyMakesAFileWhereNothingIsOfThatName) {
  put("Main.$$$", "another program's");
  mkdir((root + "/dir.$$$").c_str(), 0755);
  ASSERT_EQ(symlink("nowhere", (root + "/gone.$$$").c_str()), 0);
  // Four ways a name can be taken: a file spelled in another case, a directory, a symbolic link
  // that leads nowhere, and a device name, which counts even with an extension.
  for (const char* taken : {"d:\\main.$$$", "d:\\dir.$$$", "d:\\gone.$$$", "d:\\nul.$$$"}) {
    SCOPED_TRACE(taken);
    EXPECT_EQ(dos_create(taken, DOS_CREATE_NEW), -1);
    EXPECT_EQ(dos_error(), DOS_FILE_EXISTS);
  }
  EXPECT_EQ(get("Main.$$$"), "another program's");
  // A create that followed the dangling link would have made this file.
  EXPECT_FALSE(std::ifstream(root + "/nowhere").good());
  const int h = dos_create("d:\\fresh.$$$", DOS_CREATE_NEW | DOS_ATTR_NORMAL);
  ASSERT_GE(h, 0);
  EXPECT_EQ(dos_write(h, "mine", 4), 4);
  EXPECT_EQ(dos_close(h), 0);
  EXPECT_EQ(get("fresh.$$$"), "mine");
  EXPECT_EQ(dos_create("d:\\fresh.$$$", DOS_CREATE_NEW), -1);
}

TEST_F(DosNamespace, HostNamesBecomeDosNamesAndNewOnesKeepTheirFileWhenAliasesShift) {
  put("my file one.c", "one");
  put("foo.c", "foo");
  // The blanks are dropped and the base is cut to six characters to make room for ~1.
  EXPECT_EQ(dos_path_of_host(root + "/my file one.c"), "D:\\MYFILE~1.C");
  EXPECT_EQ(dos_path_of_typed("D:\\FOO.C"), "D:\\FOO.C");
  EXPECT_EQ(dos_path_of_typed("d:\\My File One.C"), "D:\\MYFILE~1.C");  // its host name, ignoring case
  // "my file a.c" sorts first: once it exists it takes ~1 and moves the other
  // to ~2. The name handed out now is free, and stays with its file.
  const std::string fresh = dos_path_of_host(root + "/my file a.c");
  EXPECT_EQ(fresh, "D:\\MYFILE~2.C");
  EXPECT_EQ(dos_path_of_typed("d:\\my file b.c"), "D:\\MYFILE~3.C");  // never one handed out
  EXPECT_EQ(dos_path_of_host(root + "/Foo.c"), "D:\\FOO~1.C");         // a case twin to be
  int h = dos_create(fresh.c_str(), 0);
  ASSERT_GE(h, 0);
  dos_write(h, "a", 1);
  dos_close(h);
  // Creating through the alias handed out gives the file its long host name; no file called
  // MYFILE~2.C appears. By sorting alone the new file would now be ~1, so the reads below show
  // that both names still lead to the files they were given for.
  EXPECT_EQ(get("my file a.c"), "a");
  EXPECT_EQ(read_dos(fresh.c_str()), "a");
  EXPECT_EQ(read_dos("d:\\myfile~1.c"), "one");  // resolved before the shift: kept
  EXPECT_EQ(get("my file one.c"), "one");
}

TEST_F(DosNamespace, AListingKeptForSpeedNeverHidesAChange) {
  mkdir((root + "/sub").c_str(), 0755);
  mkdir((root + "/target").c_str(), 0755);
  put("sub/a.c", "a");
  put("target/in.c", "in");
  ASSERT_EQ(symlink((root + "/target").c_str(), (root + "/sub/lnk").c_str()), 0);
  // Only a directory unchanged for a while has its listing kept.
  usleep(2100 * 1000);
  // These reads come after the wait so that the listings of sub and of the link's target can be
  // kept; the changes below are then tested against kept listings, not fresh ones.
  EXPECT_EQ(read_dos("d:\\sub\\a.c"), "a");
  EXPECT_EQ(read_dos("d:\\sub\\lnk\\in.c"), "in");
  // The link's target turns into a file: the directory holding the link is
  // unchanged, and still the link is no directory any more.
  std::system(("rm -rf '" + root + "/target' && echo x > '" + root + "/target'").c_str());
  // The failure is in the directory part of the path, hence 3 and not the 2 of a missing file.
  EXPECT_EQ(read_dos("d:\\sub\\lnk\\in.c"), "<error 3>");
  put("sub/New.c", "new");  // at once, within the same clock tick
  EXPECT_EQ(read_dos("d:\\sub\\new.c"), "new");
  std::rename((root + "/sub/a.c").c_str(), (root + "/sub/b.c").c_str());
  EXPECT_EQ(read_dos("d:\\sub\\a.c"), "<error 2>");
  EXPECT_EQ(read_dos("d:\\sub\\b.c"), "a");
}

TEST_F(DosNamespace, AListingReadJustAfterAChangeStillSeesTheNextOne) {
  // Each change right after the reading before it, within the same clock
  // tick: the directory's times cannot tell them apart.
  for (int i = 0; i < 20; ++i) {
    // Each round uses a new name but the same g.c, so a stale listing shows up either as an old
    // name still found or as a file not found under its new one.
    const std::string name = "f" + std::to_string(i) + ".c";
    put(name, name);
    EXPECT_EQ(read_dos(("d:\\" + name).c_str()), name);
    std::rename((root + "/" + name).c_str(), (root + "/g.c").c_str());
    EXPECT_EQ(read_dos(("d:\\" + name).c_str()), "<error 2>");
    EXPECT_EQ(read_dos("d:\\g.c"), name);
    std::remove((root + "/g.c").c_str());
    EXPECT_EQ(read_dos("d:\\g.c"), "<error 2>");
  }
  // An alias moves to a directory that sorts first as soon as it is there.
  mkdir((root + "/longdir_b").c_str(), 0755);
  put("longdir_b/in.c", "b");
  EXPECT_EQ(read_dos("d:\\longdi~1\\in.c"), "b");
  EXPECT_EQ(dos_path_of_host(root + "/longdir_b/in.c"), "D:\\LONGDI~1\\IN.C");
  // Both names are cut to LONGDI. With longdir_a present and sorting first, ~1 passes to it and
  // longdir_b becomes ~2, for paths being opened as well as for paths made from host names.
  mkdir((root + "/longdir_a").c_str(), 0755);
  put("longdir_a/in.c", "a");
  EXPECT_EQ(read_dos("d:\\longdi~1\\in.c"), "a");
  EXPECT_EQ(read_dos("d:\\longdi~2\\in.c"), "b");
  EXPECT_EQ(dos_path_of_host(root + "/longdir_b/in.c"), "D:\\LONGDI~2\\IN.C");
}

TEST_F(DosNamespace, SaveThroughBackupKeepsTheHostSpelling) {
  put("Main.CPP", "version 1");
  put("MAIN.BAK", "version 0");
  EXPECT_EQ(read_dos("d:\\main.cpp"), "version 1");
  // The save: text to the temporary file, old backup out, file to backup, temporary to file.
  int h = dos_create("d:\\main.$$$", 0);
  ASSERT_GE(h, 0);
  dos_write(h, "version 2", 9);
  dos_close(h);
  // The order matters, because dos_rename refuses a target that exists: the old backup has to go
  // before the file can take its name, and the file has to move before the temporary one can take
  // its place.
  EXPECT_EQ(dos_delete("d:\\main.bak"), 0);
  EXPECT_EQ(dos_rename("d:\\main.cpp", "d:\\main.bak"), 0);
  EXPECT_EQ(dos_rename("d:\\main.$$$", "d:\\main.cpp"), 0);
  // The calls all used lower case, yet both files end up with the spelling their names had before,
  // even MAIN.BAK, which was deleted in between.
  EXPECT_EQ(host_names(), (std::set<std::string>{"Main.CPP", "MAIN.BAK"}));
  EXPECT_EQ(get("Main.CPP"), "version 2");
  EXPECT_EQ(get("MAIN.BAK"), "version 1");
}

TEST_F(DosNamespace, RenameOntoAnExistingDosNameFailsAndLosesNothing) {
  put("Main.CPP", "keep");
  put("other.c", "other");
  // The host would see MAIN.cpp and Main.CPP as different names and let the rename through; the
  // DOS name is what must be free. Both files are read afterwards to show that neither was
  // touched.
  EXPECT_EQ(dos_rename("d:\\other.c", "d:\\MAIN.cpp"), -1);
  EXPECT_EQ(dos_error(), DOS_ACCESS_DENIED);
  EXPECT_EQ(get("Main.CPP"), "keep");
  EXPECT_EQ(get("other.c"), "other");
  EXPECT_EQ(dos_rename("d:\\nothere.c", "d:\\x.c"), -1);
  EXPECT_EQ(dos_error(), DOS_FILE_NOT_FOUND);
  mkdir((root + "/sub").c_str(), 0755);
  EXPECT_EQ(dos_rename("d:\\other.c", "d:\\SUB\\moved.c"), 0);
  EXPECT_EQ(get("sub/moved.c"), "other");
}

TEST_F(DosNamespace, RenameMovesAcrossHostFileSystems) {
  struct stat a, b;
  // Within a single file system a plain host rename would do, and the test would prove nothing, so
  // it is skipped unless the device numbers differ.
  if (stat("/dev/shm", &b) != 0 || stat(root.c_str(), &a) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  char tmpl[] = "/dev/shm/nib-dos-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  // The second directory is mounted inside D:\, so both paths are on one DOS drive while the host
  // has to move the file between file systems.
  setenv("NIB_MOUNTS", ("D:\\=" + root + ";D:\\OTHER=" + tmpl).c_str(), 1);
  dos_init();
  put("text.c", "moved text");
  EXPECT_EQ(dos_rename("d:\\text.c", "d:\\other\\text.c"), 0);
  std::ifstream in(std::string(tmpl) + "/text.c");
  std::string got;
  std::getline(in, got);
  EXPECT_EQ(got, "moved text");
  EXPECT_EQ(host_names().count("text.c"), 0u);
  // TearDown removes only `root`, so this directory is cleaned up here.
  std::system(("rm -rf '" + std::string(tmpl) + "'").c_str());
}

TEST_F(DosNamespace, MountsAndKestrum) {
  mkdir((root + "/share").c_str(), 0755);
  mkdir((root + "/share/bin").c_str(), 0755);
  put("share/bin/nib.hlp", "help");
  // Two entries are good, one of them with a trailing slash and a lower-case drive. The other two
  // are refused: one has no '=', the other names a relative host directory.
  setenv("NIB_MOUNTS", ("D:\\=" + root + ";c:\\kestrum=" + root + "/share/;bad entry;E:\\=relative").c_str(), 1);
  EXPECT_EQ(dos_init(), 0);  // the two bad entries are left out
  EXPECT_EQ(read_dos("c:\\kestrum\\bin\\nib.hlp"), "help");
  EXPECT_EQ(read_dos("d:\\share\\bin\\nib.hlp"), "help");
  EXPECT_EQ(find_all("c:\\kes*.*", DOS_ATTR_DIRECTORY).size(), 1u);
  // The refused entry leaves no drive E: behind, so it fails just as the never mentioned Q: does.
  EXPECT_EQ(read_dos("e:\\x"), "<error 15>");
  EXPECT_EQ(read_dos("q:\\x"), "<error 15>");
  // The host root is C:.
  EXPECT_EQ(read_dos(("c:" + root + "/share/bin/NIB.HLP").c_str()), "help");
}

TEST_F(DosNamespace, DataDirectoryOfAnInstalledCopyAndOfABuildTree) {
  mkdir((root + "/bin").c_str(), 0755);
  // Only the path of the program is given; no such file is made. Without share/nib beside bin the
  // parent of bin is the answer, and share/nib is preferred once it exists.
  EXPECT_EQ(ns_data_dir_for(root + "/bin/nibedit"), root);  // a build tree: build/bin/..
  mkdir((root + "/share").c_str(), 0755);
  mkdir((root + "/share/nib").c_str(), 0755);
  EXPECT_EQ(ns_data_dir_for(root + "/bin/nibedit"), root + "/share/nib");
}

TEST_F(DosNamespace, CurrentDirectories) {
  mkdir((root + "/Work").c_str(), 0755);
  put("Work/a.c", "a");
  char buf[256];
  // Drives count from 0 for A:, so 2 is C:, and 3 in the dos_get_cwd calls is D:.
  EXPECT_EQ(dos_get_drive(), 2);
  EXPECT_EQ(dos_set_cwd("d:\\work"), 0);
  ASSERT_EQ(dos_get_cwd(3, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "WORK");
  EXPECT_EQ(read_dos("d:a.c"), "a");
  // Three bytes cannot hold "WORK" and its terminator, so the call fails.
  EXPECT_EQ(dos_get_cwd(3, buf, 3), -1);
  EXPECT_EQ(dos_set_cwd("d:\\nowhere"), -1);
  EXPECT_EQ(dos_error(), DOS_PATH_NOT_FOUND);

  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // Changing the directory of C: moves the working directory of the host process itself, which is
  // why `here` was saved and is restored at the end.
  ASSERT_EQ(dos_set_cwd(("c:" + root + "\\work").c_str()), 0);
  char host[4096];
  EXPECT_STREQ(getcwd(host, sizeof host), (root + "/Work").c_str());
  EXPECT_EQ(read_dos("A.C"), "a");
  ASSERT_EQ(dos_get_cwd(2, buf, sizeof buf), 0);
  // The result has neither drive nor leading backslash. Its middle is the random name of the
  // scratch directory, so only the two ends are compared.
  EXPECT_EQ(std::string(buf).substr(0, 4), "TMP\\");
  EXPECT_EQ(std::string(buf).substr(std::string(buf).size() - 5), "\\WORK");
  ASSERT_EQ(chdir(here), 0);
}

TEST_F(DosNamespace, ErrorsMapToDosCodes) {
  mkdir((root + "/dir").c_str(), 0755);
  struct Case { const char* path; int mode; int code; };
  const Case cases[] = {
      {"d:\\missing.c", DOS_READ, DOS_FILE_NOT_FOUND},
      {"d:\\nodir\\missing.c", DOS_READ, DOS_PATH_NOT_FOUND},
      {"d:\\dir", DOS_READ, DOS_ACCESS_DENIED},
      {"", DOS_READ, DOS_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_open(c.path, c.mode), -1) << c.path;
    EXPECT_EQ(dos_error(), c.code) << c.path;
  }
  EXPECT_EQ(dos_create("d:\\nodir\\new.c", 0), -1);
  EXPECT_EQ(dos_error(), DOS_PATH_NOT_FOUND);
  EXPECT_EQ(dos_create("d:\\dir", 0), -1);
  EXPECT_EQ(dos_error(), DOS_ACCESS_DENIED);
  EXPECT_EQ(dos_delete("d:\\missing.c"), -1);
  EXPECT_EQ(dos_error(), DOS_FILE_NOT_FOUND);
  // The handle is checked even though no bytes are asked for.
  EXPECT_EQ(dos_read(12345, nullptr, 0), -1);
  EXPECT_EQ(dos_error(), DOS_BAD_HANDLE);

  struct Host { int err; int code; };
  const Host host[] = {{ENOENT, DOS_FILE_NOT_FOUND}, {EACCES, DOS_ACCESS_DENIED}, {EROFS, DOS_WRITE_PROTECTED},
                       {ENOSPC, DOS_DISK_FULL},      {EMFILE, DOS_TOO_MANY_FILES}, {EEXIST, DOS_FILE_EXISTS}};
  for (const Host& h : host) {
    dos_fail_errno(h.err, DOS_FILE_NOT_FOUND);
    EXPECT_EQ(dos_error(), h.code) << h.err;
  }
  // Read before the EIO case to show that none of the ordinary failures above raised the flag. It
  // is cleared afterwards because this fixture's TearDown does not do so.
  EXPECT_EQ(interrupt_flag(), 0);
  dos_fail_errno(EIO, DOS_FILE_NOT_FOUND);  // a device-level failure is a critical error
  EXPECT_EQ(dos_error(), DOS_GENERAL_FAILURE);
  EXPECT_EQ(interrupt_flag(), INTERRUPT_CRITICAL);
  clear_interrupt_flag();
}

TEST_F(DosNamespace, Devices) {
  int h = dos_open("NUL", DOS_WRITE);
  ASSERT_GE(h, 0);
  EXPECT_EQ(dos_write(h, "gone", 4), 4);
  dos_close(h);
  // A device name is recognised in any directory, even one that does not exist, and with an
  // extension. Reading NUL gives end of file at once.
  h = dos_open("d:\\any\\nul.txt", DOS_READ);
  ASSERT_GE(h, 0);
  char c;
  EXPECT_EQ(dos_read(h, &c, 1), 0);
  dos_close(h);

  // PRN is a pipe to the host's lpr, found along the host PATH.
  std::string old_path = getenv("PATH");
  mkdir((root + "/bin").c_str(), 0755);
  put("bin/lpr", "#!/bin/sh\ncat > " + root + "/printed\n");
  chmod((root + "/bin/lpr").c_str(), 0755);
  // The scratch directory goes first so that this lpr is found; the old entries stay because the
  // script needs cat.
  setenv("PATH", (root + "/bin:" + old_path).c_str(), 1);
  h = dos_open("PRN", DOS_WRITE);
  ASSERT_GE(h, 0);
  EXPECT_EQ(dos_write(h, "page\r\n", 6), 6);
  // The close has to wait for lpr to finish, otherwise "printed" might still be incomplete when it
  // is read on the next line.
  EXPECT_EQ(dos_close(h), 0);
  EXPECT_EQ(get("printed"), "page\r\n");
  // What lpr says never reaches the editor's screen.
  put("bin/lpr", "#!/bin/sh\necho queued\necho no printer >&2\ncat > " + root + "/printed\n");
  // A child process inherits descriptors 1 and 2, so for a moment both point at a file that would
  // catch anything lpr prints. They are put back before the checks, so that test messages go where
  // they belong.
  const int screen_out = dup(1), screen_err = dup(2);
  const int shown = open((root + "/shown").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(shown, 1);
  dup2(shown, 2);
  h = dos_open("PRN", DOS_WRITE);
  const int closed = dos_close(h);
  dup2(screen_out, 1);
  dup2(screen_err, 2);
  close(screen_out);
  close(screen_err);
  close(shown);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(get("shown"), "");
  // An lpr that gives up: the writes and the close fail, the editor goes on.
  put("bin/lpr", "#!/bin/sh\nexit 3\n");
  h = dos_open("prn", DOS_WRITE);
  ASSERT_GE(h, 0);
  // One megabyte is more than a pipe normally holds, so the write runs into the end that lpr
  // closed. By default the resulting SIGPIPE would end the process; here the close must report the
  // failure instead.
  std::string big(1 << 20, 'x');
  dos_write(h, big.data(), static_cast<unsigned>(big.size()));
  EXPECT_EQ(dos_close(h), -1);
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(dos_open("PRN", DOS_WRITE), -1);
  EXPECT_EQ(dos_error(), DOS_FILE_NOT_FOUND);
  setenv("PATH", old_path.c_str(), 1);
}

TEST_F(DosNamespace, EnvironmentAndProgramSearch) {
  mkdir((root + "/bin").c_str(), 0755);
  mkdir((root + "/Work").c_str(), 0755);
  put("bin/make", "#!/bin/sh\n");
  // put gives no execute permission, so this file, and Work/make until its chmod further down,
  // must be passed over by the program search.
  put("bin/qcc1", "not executable");
  put("bin/tool.exe", "#!/bin/sh\n");
  put("Work/make", "#!/bin/sh\n");
  chmod((root + "/bin/make").c_str(), 0755);
  chmod((root + "/bin/tool.exe").c_str(), 0755);
  std::string old_path = getenv("PATH");
  const char* old_shell = getenv("SHELL");
  std::string shell = old_shell ? old_shell : "";
  setenv("PATH", (root + "/bin:/usr/bin").c_str(), 1);
  setenv("TMP", "/tmp", 1);
  setenv("LIB", "C:\\LIB", 1);
  unsetenv("COMSPEC");
  setenv("SHELL", "/bin/sh", 1);
  setenv("NIB_MOUNTS", ("D:\\=" + root).c_str(), 1);
  // The environment is taken here, so the variables have to be set first.
  dos_init();
  // Path variables are translated entry by entry, ':' becoming ';', and a directory under a mount
  // gets the mount's drive instead of C:. LIB is in DOS form already and stays as it is, and
  // COMSPEC, being unset, is derived from SHELL.
  EXPECT_STREQ(dos_getenv("PATH"), "D:\\BIN;C:\\USR\\BIN");
  EXPECT_STREQ(dos_getenv("TMP"), "C:\\TMP");
  EXPECT_STREQ(dos_getenv("LIB"), "C:\\LIB");
  EXPECT_STREQ(dos_getenv("COMSPEC"), "C:\\BIN\\SH");
  EXPECT_STREQ(dos_getenv("NIB_MOUNTS"), ("D:\\=" + root).c_str());
  EXPECT_EQ(dos_getenv("NO_SUCH_VARIABLE"), nullptr);

  EXPECT_STREQ(dos_find_program("MAKE"), (root + "/bin/make").c_str());
  // A name without an extension also finds tool.exe, but one asked for with .com does not fall
  // back to .exe.
  EXPECT_STREQ(dos_find_program("tool"), (root + "/bin/tool.exe").c_str());
  EXPECT_EQ(dos_find_program("qcc1"), nullptr);  // not executable
  EXPECT_EQ(dos_find_program("tool.com"), nullptr);
  EXPECT_STREQ(dos_find_program("d:\\bin\\make"), (root + "/bin/make").c_str());
  chmod((root + "/Work/make").c_str(), 0755);
  ASSERT_EQ(dos_set_cwd("d:\\work"), 0);
  EXPECT_STREQ(dos_find_program("make"), (root + "/bin/make").c_str());  // C: is current, not D:
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(dos_set_cwd(("c:" + root + "\\work").c_str()), 0);
  EXPECT_STREQ(dos_find_program("make"), (root + "/Work/make").c_str());  // the current directory first
  ASSERT_EQ(chdir(here), 0);
  // A path variable is named when first asked for, as it was when the
  // environment was taken: relative entries from the working directory of
  // then, whatever has changed since.
  ASSERT_EQ(chdir(root.c_str()), 0);
  // "Work" is relative to `root`, the working directory when dos_init runs. The later change of
  // directory and of PATH must not show in the answer, which is D:\WORK.
  setenv("PATH", (root + "/bin:Work").c_str(), 1);
  dos_init();
  ASSERT_EQ(chdir("/"), 0);
  setenv("PATH", "/usr/bin", 1);
  EXPECT_STREQ(dos_getenv("PATH"), "D:\\BIN;D:\\WORK");
  ASSERT_EQ(chdir(here), 0);

  // The environment belongs to the whole test process, so what was changed is put back for the
  // tests that follow.
  setenv("PATH", old_path.c_str(), 1);
  if (old_shell) setenv("SHELL", shell.c_str(), 1);
  unsetenv("TMP");
  unsetenv("LIB");
}

}  // namespace
}  // namespace nib
