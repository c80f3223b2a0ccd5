// Typed names made into the editor's file names, through the DOS namespace
// over real host directories: expansion against the current directory,
// normalisation to 8.3 components, splitting, and the temporary and backup
// names beside the file or in the backup directory.
#include <cstring>

#include "file_fixture.h"
#include "nib/files/file_names.h"

namespace nib::test {
namespace {

class FileNames : public FileTest {
 protected:
  // make_file_names on `typed`; the three names as "file|temp|backup",
  // relative to the scratch directory where they lie in it.
  std::string names(const char* typed) {
    if (!make_file_names(typed)) return "refused";
    const EditBuffer& b = current_buffer;
    return rel(b.file_name) + "|" + rel(b.temp_name) + "|" + rel(b.backup_name);
  }
  std::string rel(const std::string& name) const {
    return name.rfind(here_, 0) == 0 ? name.substr(here_.size()) : name;
  }
  void set_backup_dir(const char* dir) {
    std::memset(settings.backup_dir, 0, sizeof settings.backup_dir);
    std::memcpy(settings.backup_dir, dir, std::min(std::strlen(dir), sizeof settings.backup_dir));
  }
};

TEST_F(FileNames, TypedNamesExpandAgainstTheCurrentDirectoryOfTheirDrive) {
  fs::create_directories(root_ / "work" / "sub");
  fs::current_path(root_ / "work" / "sub");
  char out[PATH_BYTES];
  const std::string work = here_ + "work\\";
  struct Case {
    const char* typed;
    std::string expanded;  // full_path then normalise_path
  };
  const Case cases[] = {
      {"..\\SRC\\Main.CPP", work + "src\\main.cpp"},
      {"../src/main.cpp", work + "src\\main.cpp"},
      {"verylongname.text", work + "sub\\verylong.tex"},
      {"a.b.c", work + "sub\\a.bc"},
      {".\\x.c  trailing words", work + "sub\\x.c"},
      {"\\etc\\..\\..\\hosts", "c:\\hosts"},
      {"C:\\Temp\\\\X.C", "c:\\temp\\x.c"},
      {"c:..\\x", work + "x"},
      {"..", work},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(full_path(out, c.typed), 1);
    normalise_path(out);
    EXPECT_EQ(std::string(out), c.expanded);
  }
}

TEST_F(FileNames, AnotherDriveUsesItsOwnDirectoryAndOverlongNamesAreRefused) {
  fs::create_directories(root_ / "d");
  setenv("NIB_MOUNTS", ("D:\\=" + (root_ / "d").string()).c_str(), 1);
  dos_init();
  unsetenv("NIB_MOUNTS");
  char out[PATH_BYTES];
  ASSERT_EQ(full_path(out, "D:Notes.Txt"), 1);
  EXPECT_STREQ(out, "d:\\notes.txt");  // D: starts at its root

  std::string deep;  // 8.3 components, so nothing shortens them
  for (int i = 0; i < 10; ++i) deep += "xxxxxxxx\\";
  deep += "a.c";
  EXPECT_EQ(full_path(out, ("c:\\" + deep).c_str()), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(names(deep.c_str()), "refused");
  EXPECT_STREQ(current_buffer.file_name, "");
}

TEST_F(FileNames, SplittingFindsDirectoryBaseAndExtension) {
  struct Case {
    const char* path;
    int result;
    const char* dir;
    const char* base;
    const char* ext;
  };
  const Case cases[] = {
      {"c:\\src.d\\prog.c", 1, "c:\\src.d\\", "prog", "c"},
      {"c:\\src\\readme", 1, "c:\\src\\", "readme", ""},
      {"a:x.tar.gz", 1, "a:", "x.tar", "gz"},
      {"name.c more", 1, "", "name", "c"},
      {" leading", 0, "", "", ""},
      {"", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SplitPath parts = split_path(c.path);
    EXPECT_EQ(parts.ok, c.result != 0);
    EXPECT_STREQ(parts.dir, c.dir);
    EXPECT_STREQ(parts.base, c.base);
    EXPECT_STREQ(parts.ext, c.ext);
  }
  const SplitPath too_long = split_path(std::string(PATH_BYTES, 'n').c_str());  // would not fit the whole name
  EXPECT_FALSE(too_long.ok);
  EXPECT_STREQ(too_long.whole, "");
}

TEST_F(FileNames, BackupAndTemporaryNamesBesideTheFile) {
  EXPECT_EQ(names("prog.c"), "prog.c|prog.$$$|prog.bak");
  EXPECT_EQ(names("readme"), "readme|readme.$$$|readme.bak");
  EXPECT_EQ(names("x.bak"), "x.bak|x.$$$|x.old");
  EXPECT_EQ(names("y.$$$"), "y.$$$|y.!!!|y.bak");
}

TEST_F(FileNames, BackupDirectoryTakesBackupsUnderTheFilesOwnName) {
  fs::create_directories(root_ / "bak");
  const std::string bak = here_ + "bak\\";
  const std::string tail = here_.substr(2);  // the scratch directory without its drive

  set_backup_dir((tail + "bak").c_str());
  EXPECT_EQ(names("prog.c"), "prog.c|bak\\prog.$$$|bak\\prog.c");
  set_backup_dir((tail + "bak\\").c_str());
  EXPECT_EQ(names("x.$$$"), "x.$$$|bak\\x.!!!|bak\\x.$$$");
  set_backup_dir(("C:" + tail + "bak").c_str());  // the file's own drive named
  EXPECT_EQ(names("prog.c"), "prog.c|bak\\prog.$$$|bak\\prog.c");

  // Not a usable directory: the backup goes beside the file.
  put("plain", "a file, not a directory");
  for (std::string dir : {tail + "missing", tail + "plain", std::string("\\"), "D:" + tail + "bak"}) {
    SCOPED_TRACE(dir);
    set_backup_dir(dir.c_str());
    EXPECT_EQ(names("prog.c"), "prog.c|prog.$$$|prog.bak");
  }
  // A setting that fills all 64 bytes has no NUL of its own.
  std::memset(settings.backup_dir, 'b', sizeof settings.backup_dir);
  EXPECT_EQ(names("prog.c"), "prog.c|prog.$$$|prog.bak");
}

}  // namespace
}  // namespace nib::test
