// Saving through the whole editor on real Linux files, as users meet them:
// two editors saving beside each other at the same time, symbolic and hard
// links, another user's file, a read-only file, NUL bytes (and the note of
// what a load dropped), Unix and DOS text byte for byte, a directory nobody
// may write and a full disk.
//
// The unwritable directory and the full disk are small tmpfs mounts when the
// tests run as root (root may write anywhere else); otherwise the directory
// is one without write permission and the full disk is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

namespace fs = std::filesystem;

const std::string kEditor = "NIB_HEADLESS=keys PATH= " NIBEDIT_PATH;
const char kAltV[] = "0x12F\n";  // Save file and exit
const char kAltX[] = "0x12D\n";  // Exit
const char kEsc[] = "27\n";

// Lines of text with a mark, about `bytes` long.
std::string lines_of(const std::string& mark, std::size_t bytes, const char* end = "\n") {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += mark + " line " + std::to_string(i) + end;
  return text;
}

// A key script typing `text` (no quotes or newlines in it) and Enter.
std::string typed(const std::string& text) { return "\"" + text + "\"\n13\n"; }

// A tmpfs of its own at `dir` for the test's run; ok() only as root.
class Tmpfs {
 public:
  Tmpfs(const fs::path& dir, const std::string& options) : dir_(dir), options_(options) {
    fs::create_directories(dir);
    ok_ = geteuid() == 0 && mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~Tmpfs() {
    if (ok_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool ok() const { return ok_; }
  // From now on nobody, root included, may write there.
  bool make_read_only() {
    return ok_ && mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
  }

 private:
  fs::path dir_;
  std::string options_;
  bool ok_ = false;
};

// The names in a directory, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Both editors start together, each saving its own file beside the other's:
// foo.c and foo.h share the temporary name foo.$$$ and the backup foo.bak,
// and both end writing NIB.CFG at the same moment.
TEST(NibeditSave, TwoEditorsSavingBesideEachOtherKeepEachFilesOwnText) {
  test::Scratch s;
  std::string c = lines_of("c", 400000), h = lines_of("h", 400000);
  s.write("foo.c", c);
  s.write("foo.h", h);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string mark = "round " + std::to_string(round);
    s.write("keys_c", typed(mark + " c") + kAltV);
    s.write("keys_h", typed(mark + " h") + kAltV);
    std::string out;
    ASSERT_EQ(s.run("NIB_HEADLESS=keys_c PATH= " NIBEDIT_PATH " foo.c & a=$!; NIB_HEADLESS=keys_h PATH= " NIBEDIT_PATH
                    " foo.h & b=$!; wait $a; ra=$?; wait $b; exit $((ra * 16 + $?))",
                    &out),
              0)
        << out;
    c = mark + " c\n" + c;
    h = mark + " h\n" + h;
    ASSERT_EQ(s.read("foo.c"), c);
    ASSERT_EQ(s.read("foo.h"), h);
    EXPECT_EQ(s.read("NIB.CFG").size(), 2902u);
    EXPECT_EQ(names_in(s.dir()),
              (std::vector<std::string>{".out", "NIB.CFG", "foo.bak", "foo.c", "foo.h", "keys_c", "keys_h"}));
  }
}

// Both editors save the same file: it ends as one of the two whole texts.
TEST(NibeditSave, TwoEditorsSavingOneFileLeaveOneWholeText) {
  test::Scratch s;
  std::string text = lines_of("t", 400000);
  s.write("one.c", text);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    s.write("keys_a", typed("a") + kAltV);
    s.write("keys_b", typed("b") + kAltV);
    std::string out;
    ASSERT_EQ(s.run("NIB_HEADLESS=keys_a PATH= " NIBEDIT_PATH " one.c & a=$!; NIB_HEADLESS=keys_b PATH= " NIBEDIT_PATH
                    " one.c & b=$!; wait $a; ra=$?; wait $b; exit $((ra * 16 + $?))",
                    &out),
              0)
        << out;
    // One saved over the other's text, or the second loaded only after the
    // first had saved.
    const std::string now = s.read("one.c");
    bool whole = false;
    for (const char* added : {"a\n", "b\n", "a\nb\n", "b\na\n"}) whole = whole || now == added + text;
    ASSERT_TRUE(whole) << now.substr(0, 40);
    text = now;
    EXPECT_EQ(names_in(s.dir()), (std::vector<std::string>{".out", "NIB.CFG", "keys_a", "keys_b", "one.bak", "one.c"}));
  }
}

TEST(NibeditSave, ASymbolicLinkIsSavedAsTheFileItLeadsTo) {
  test::Scratch s;
  s.write("real/t.c", "int t;\n");
  fs::create_symlink("real/t.c", s.path("s.c"));
  s.write("keys", std::string("\"// \"\n") + kAltV);
  std::string out;
  ASSERT_EQ(s.run(kEditor + " s.c", &out), 0) << out;
  EXPECT_TRUE(fs::is_symlink(s.path("s.c")));
  EXPECT_EQ(fs::read_symlink(s.path("s.c")), "real/t.c");
  EXPECT_EQ(s.read("real/t.c"), "// int t;\n");
  EXPECT_EQ(s.read("real/t.bak"), "int t;\n");  // the backup beside the file
  EXPECT_EQ(names_in(s.path("real")), (std::vector<std::string>{"t.bak", "t.c"}));
  EXPECT_EQ(names_in(s.dir()), (std::vector<std::string>{".out", "NIB.CFG", "keys", "real", "s.c"}));
}

// A file's owner, group and permission bits stay; a file with a second name
// is written in place, so both names keep the new text.
TEST(NibeditSave, OwnerModeAndHardLinksAreKept) {
  struct Case {
    const char* name;
    bool second_name;
  };
  for (const Case c : {Case{"one name", false}, Case{"a hard link", true}}) {
    SCOPED_TRACE(c.name);
    test::Scratch s;
    s.write("a.c", "one\n");
    if (c.second_name) fs::create_hard_link(s.path("a.c"), s.path("b.c"));
    ASSERT_EQ(chmod(s.path("a.c").c_str(), 0604), 0);
    // Root saving another user's file (nobody's, when the tests run as root).
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    ASSERT_EQ(chown(s.path("a.c").c_str(), owner, group), 0);
    struct stat before;
    ASSERT_EQ(stat(s.path("a.c").c_str(), &before), 0);
    s.write("keys", std::string("\"new \"\n") + kAltV);
    std::string out;
    ASSERT_EQ(s.run(kEditor + " a.c", &out), 0) << out;
    struct stat after;
    ASSERT_EQ(stat(s.path("a.c").c_str(), &after), 0);
    EXPECT_EQ(s.read("a.c"), "new one\n");
    EXPECT_EQ(s.read("a.bak"), "one\n");
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    if (c.second_name) {
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_nlink, 2u);
      EXPECT_EQ(s.read("b.c"), "new one\n");
    }
  }
}

// A file with no write bit at all (read-only for every user, root too):
// the save fails (Esc takes the message), Exit abandons the change, and
// nothing on the disk has changed.
TEST(NibeditSave, AReadOnlyFileIsNotSaved) {
  test::Scratch s;
  s.write("r.c", "keep\n");
  ASSERT_EQ(chmod(s.path("r.c").c_str(), 0444), 0);
  s.write("keys", std::string("\"x\"\n") + kAltV + kEsc + kAltX + "\"q\"\n");
  std::string out;
  ASSERT_EQ(s.run(kEditor + " r.c", &out), 0) << out;
  EXPECT_EQ(s.read("r.c"), "keep\n");
  EXPECT_EQ(names_in(s.dir()), (std::vector<std::string>{".out", "NIB.CFG", "keys", "r.c"}));
}

// Unix files come back byte for byte, CRs and ^Z included and nothing
// appended; DOS files keep CR LF and get the end mark; NIB_TEXT=dos makes
// every file a DOS file. NUL bytes are dropped, the backup keeps them.
TEST(NibeditSave, TextFilesRoundTripByteForByte) {
  struct Case {
    const char* name;
    const char* env;
    std::string disk, saved;
  };
  const Case cases[] = {
      {"Unix", "", "int a;\nchar *s = \"\r\";\n\x1a tail", "int a;\nchar *s = \"\r\";\n\x1a tail"},
      {"Unix without a line end", "", "x\ry", "x\ry"},
      {"DOS", "", "int a;\r\nint b;\r\n\x1a", "int a;\r\nint b;\r\n\x1a"},
      {"DOS without its end mark", "", "int a;\r\nint b;", "int a;\r\nint b;\x1a"},
      {"a large Unix file", "", lines_of("u", 300000), lines_of("u", 300000)},
      {"a large DOS file", "", lines_of("d", 300000, "\r\n") + "\x1a", lines_of("d", 300000, "\r\n") + "\x1a"},
      {"NUL bytes", "", std::string("a\0b\nc\0", 6), "ab\nc"},
      {"NIB_TEXT=dos", "NIB_TEXT=dos ", "a\nb\n", "a\r\nb\r\n\x1a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Scratch s;
    s.write("t.c", c.disk);
    s.write("keys", kAltV);
    std::string out;
    ASSERT_EQ(s.run(std::string(c.env) + kEditor + " t.c", &out), 0) << out;
    EXPECT_EQ(s.read("t.c"), c.saved);
    EXPECT_EQ(s.read("t.bak"), c.disk);
  }
}

// A full disk: the save fails with its message, the file is as it was and
// no temporary file is left behind.
TEST(NibeditSave, AFullDiskLeavesTheFileAndNoTemporaryFile) {
  test::Scratch s;
  Tmpfs disk(s.path("disk"), "size=64k");
  if (!disk.ok()) GTEST_SKIP() << "a small tmpfs needs root (mount)";
  const std::string text = lines_of("f", 40000);
  s.write("disk/f.c", text);
  s.write("keys", std::string("\"x\"\n") + kAltV + kEsc + kAltX + "\"q\"\n");
  std::string out;
  ASSERT_EQ(s.run(kEditor + " disk/f.c", &out), 0) << out;
  EXPECT_EQ(s.read("disk/f.c"), text);
  EXPECT_EQ(names_in(s.path("disk")), std::vector<std::string>{"f.c"});
}

// A directory `dir` holding `files` that nobody may write: a read-only
// tmpfs as root (root may write anywhere else), else a directory without
// write permission, made writable again at the end.
class UnwritableDir {
 public:
  UnwritableDir(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& files)
      : dir_(dir), mount_(dir, "size=64k") {
    for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
    ok_ = mount_.ok() ? mount_.make_read_only() : chmod(dir.c_str(), 0555) == 0;
    ok_ = ok_ && access(dir.c_str(), W_OK) != 0;
  }
  ~UnwritableDir() {
    if (!mount_.ok()) chmod(dir_.c_str(), 0755);
  }
  bool ok() const { return ok_; }

 private:
  fs::path dir_;
  Tmpfs mount_;
  bool ok_ = false;
};

// The user opens a header in a directory they cannot write: it is shown
// with the warning, the status line says "no file", and a save asks for a
// name, which puts the text where the user can write.
TEST(NibeditSave, AFileInAnUnwritableDirectoryIsShownAndSavedElsewhere) {
  test::Scratch s;
  const std::string header = "#pragma once\nint printf(const char *, ...);\n";
  UnwritableDir sys(s.path("sys"), {{"stdio.h", header}});
  ASSERT_TRUE(sys.ok());

  nib_test::TmuxSession tmux(nib_test::run_and_report(s.dir().string(), "PATH=/usr/bin:/bin " NIBEDIT_PATH " sys/stdio.h"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text("Cannot create output file")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("int printf(const char *, ...);"), std::string::npos) << tmux.screen();
  tmux.send("\x1b");
  ASSERT_TRUE(tmux.wait_for_text("no file")) << tmux.screen();
  tmux.send("\x1bv");  // Alt V: Save file and exit
  ASSERT_TRUE(tmux.wait_for_text("File name for this buffer")) << tmux.screen();
  tmux.send("mine.h\r");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  EXPECT_EQ(s.read("mine.h"), header);
  EXPECT_EQ(s.read("sys/stdio.h"), header);
}

// What a load drops is said on the message line, with the count.
TEST(NibeditSave, ALoadThatDropsBytesSaysHowMany) {
  test::Scratch s;
  const std::string text("int\0 a;\nint b;\n\0", 16);
  s.write("n.c", text);
  nib_test::TmuxSession tmux(nib_test::run_and_report(s.dir().string(), "PATH=/usr/bin:/bin " NIBEDIT_PATH " n.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text("Not loaded: 2 NUL bytes")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("int b;"), std::string::npos) << tmux.screen();
  EXPECT_NE(tmux.screen().find("n.c"), std::string::npos) << tmux.screen();  // a file to save to
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  EXPECT_EQ(s.read("n.c"), text);  // untouched until saved
}

}  // namespace
}  // namespace nib
