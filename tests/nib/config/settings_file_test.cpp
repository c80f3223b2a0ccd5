// NIB.CFG on disk through the DOS namespace: the search along PATH, loading
// (the wrong-version rule, names borrowed from elsewhere), saving back to
// where the file was found, and a failed save leaving the old file alone.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/config/settings_file.h"
#include "nib/config/settings_layout.h"
#include "tests/nib/standin_log.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_faults.h"
#include "tests/nib/message_watch.h"

namespace nib {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Loads and saves the settings record as real files in a scratch directory tree, reached by DOS
// names. A test typically writes an image made by encode_settings, runs find_settings_file,
// load_settings or save_settings, and reads the host files back to compare bytes. These calls
// share the global settings and config_state, so a save goes to the place the load before it
// found. The environment, the current directory and standin_log are process-wide too, and the
// fixture prepares them before each test. PATH is changed through use_path, which runs dos_init
// afterwards.
Bytes read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void write_bytes(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
// Comparing two of these images compares the records as the file stores them, so padding inside
// Settings plays no part.
Bytes encoded(const Settings& s) {
  Bytes b(kCfgFileBytes);
  encode_settings(s, b.data());
  return b;
}

// A scratch tree: work/ is the current directory, dos/ is C:\DOS and d/ is
// drive D:, PATH is whatever a test sets.
class SettingsFile : public ::testing::Test {
 protected:
  // The order matters: the directories exist before work/ becomes current, and the variables are
  // set before use_path, which ends in dos_init.
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/nXXXXXX";  // an 8.3 name: its DOS name is its own
    root_ = mkdtemp(tmpl);
    for (const char* dir : {"work", "dos", "d/tools"}) fs::create_directories(root_ / dir);
    old_cwd_ = fs::current_path();
    fs::current_path(root_ / "work");
    const char* path = std::getenv("PATH");
    // Copied into a string at once, since a later setenv may invalidate what getenv returned.
    old_path_ = path ? path : "";
    const std::string mounts = "C:\\DOS\\=" + (root_ / "dos").string() + ";D:\\=" + (root_ / "d").string();
    setenv("NIB_MOUNTS", mounts.c_str(), 1);
    // The user's configuration directory, tried last: none of these tests
    // may find the machine's own.
    const char* home = std::getenv("HOME");
    old_home_ = home ? home : "";
    // The xdg directory is not created here, so this last place of the search stays empty until a
    // test fills it.
    setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
    use_path("");
    // The record is global and a load leaves it standing where the file gives nothing, so values
    // from an earlier test have to go first.
    settings = kDefaultSettings;
    standin_log().clear();
  }
  // The current directory moves out of the tree before remove_all deletes it, and dos_init runs
  // only once the variables are back.
  void TearDown() override {
    fs::current_path(old_cwd_);
    setenv("PATH", old_path_.c_str(), 1);
    setenv("HOME", old_home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("NIB_MOUNTS");
    dos_init();
    fs::remove_all(root_);
  }
  // The DOS PATH as given (a value not starting with '/' passes unchanged).
  void use_path(const char* dos_path) {
    setenv("PATH", dos_path, 1);
    dos_init();
  }
  fs::path root_, old_cwd_;
  std::string old_path_, old_home_;
};

TEST_F(SettingsFile, SearchTriesTheCurrentDirectoryThenEachPathElementInOrder) {
  struct Case {
    const char* path;             // the DOS PATH
    std::vector<const char*> at;  // where NIB.CFG files are (host, below the scratch root)
    int found;
    const char* cfg_path;
    int name_start;
    // Place in the search order that held the file: 0 is the current directory, PATH elements
    // count from 1. On a miss it is the number of places tried: the current directory, two
    // elements and the user's directory make 4, and an empty PATH leaves 2.
    int found_elsewhere;
  };
  const Case cases[] = {
      {"C:\\DOS;D:\\TOOLS\\", {"work", "dos", "d/tools"}, 1, "NIB.CFG", 0, 0},
      {"C:\\DOS;D:\\TOOLS\\", {"dos", "d/tools"}, 1, "C:\\DOS\\NIB.CFG", 7, 1},
      {"C:\\DOS;D:\\TOOLS\\", {"d/tools"}, 1, "D:\\TOOLS\\NIB.CFG", 9, 2},
      {"C:\\DOS;D:\\TOOLS\\", {}, 0, "NIB.CFG", 0, 4},  // the user's directory too
      {";C:\\DOS", {"dos"}, 1, "C:\\DOS\\NIB.CFG", 7, 2},  // the empty element: the current directory again
      {"D:;C:\\DOS", {"d"}, 1, "D:NIB.CFG", 2, 1},           // ends in ':': no '\' added
      {"", {}, 0, "NIB.CFG", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The cases share one tree, so files of the case before go first; fs::remove accepts a missing
    // one.
    for (const char* dir : {"work", "dos", "d", "d/tools"}) fs::remove(root_ / dir / "NIB.CFG");
    for (const char* dir : c.at) write_bytes(root_ / dir / "NIB.CFG", encoded(kDefaultSettings));
    use_path(c.path);
    // Starting at -1 makes a search that reports success without setting the handle fail the check
    // below.
    int handle = -1;
    EXPECT_EQ(find_settings_file("NIB.CFG", &handle), c.found);
    EXPECT_STREQ(config_state.cfg_path, c.cfg_path);
    EXPECT_EQ(config_state.name_start, c.name_start);
    EXPECT_EQ(config_state.found_elsewhere, c.found_elsewhere);
    // A hit leaves the caller with an open handle to close.
    if (c.found) {
      EXPECT_GE(handle, 0);
      dos_close(handle);
    }
  }
}

TEST_F(SettingsFile, PathElementTooLongForTheNameIsSkipped) {
  write_bytes(root_ / "dos" / "NIB.CFG", encoded(kDefaultSettings));
  // The first element is 133 characters long before a file name is added. It stands ahead of
  // C:\DOS, so the file is found only if the search goes on after skipping it.
  const std::string path = "C:\\" + std::string(130, 'X') + ";C:\\DOS";
  use_path(path.c_str());
  int handle = -1;
  ASSERT_EQ(find_settings_file("NIB.CFG", &handle), 1);
  dos_close(handle);
  EXPECT_STREQ(config_state.cfg_path, "C:\\DOS\\NIB.CFG");
}

TEST_F(SettingsFile, LoadsEveryFieldAndSavesTheSameBytesBack) {
  // Every field away from its default but in range, and every byte of the
  // fields that have no range (reserved ones included) random: all come
  // back as read.
  Settings custom = kDefaultSettings;
  // Read as little-endian words this is 97, -1, -255 and a 0 that ends the macro.
  custom.macros[2] = {'a', 0, 0xFF, 0xFF, 0x01, 0xFF, 0, 0};  // 'a', command 1, cancel
  custom.left_margin = 4;
  custom.right_margin = 72;
  custom.tab_width = 4;
  std::strcpy(custom.compiler_flags, "-Ox -W3");
  std::strcpy(custom.makefile_name, "prog.mak");
  custom.page_lines = 20;
  custom.scroll_limit = 0;
  custom.hscroll_step = 8;
  custom.tab_char = 0xAF;
  custom.eol_char = 0x14;
  custom.eot_char = 0xFE;
  custom.ruler_char = 0xC4;
  custom.redraw_chunk = 3;
  custom.colours[COL_TEXT] = 0x1E;
  custom.colours[COL_PROMPT] = 0x70;
  custom.reserved_rows = 3;
  custom.video_mode = 99;
  custom.screen_last_row = 49;
  std::strcpy(custom.printer_name, "lpt2");
  std::strcpy(custom.temp_dir, "\\tmp");
  std::strcpy(custom.backup_dir, "\\bak");
  std::strcpy(custom.help_path, "d:\\nib.hlp");
  custom.line_rows = {0, 1, 2, 40, 0, 2, 0, 1, 2};
  custom.menu_pos[3] = {40, 5};
  custom.menu16_pos = {20, 3};
  custom.key_map[77] = CMD_SAVE;
  custom.key_map[31] = CMD_HELP;
  custom.buffer_places[1] = {12, 3000};
  custom.last_buffer = 1;
  std::strcpy(custom.buffer_files[1], "c:\\src\\a.c");
  Bytes file = encoded(custom);
  std::mt19937 random(7);
  // Each pair is an offset and a byte count, and a count may run over into the next field: four
  // bytes from the marker at 2 also cover overtype at 4.
  const std::pair<int, int> free_bytes[] = {
      {cfg_offset::marker, 4},       {cfg_offset::autoindent, 4},    {cfg_offset::reserved_1472, 2},
      {cfg_offset::keep_column, 6},  {cfg_offset::cursor_shape, 2},  {cfg_offset::reserved_1650, 40},
      {cfg_offset::reserved_1891, 1}, {cfg_offset::box_chars, 8}};
  for (const auto& [at, n] : free_bytes) {
    for (int i = 0; i < n; ++i) file[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(random());
  }
  write_bytes(root_ / "work" / "NIB.CFG", file);

  // The file lies in the current directory, so its remembered file names are kept; the byte
  // comparison would fail if they were emptied.
  ASSERT_EQ(load_settings(), 1);
  EXPECT_EQ(encoded(settings), file);
  settings.macros[3][0] = 0x41;  // a macro recorded in this run
  // Macros start at offset 6 and take 130 bytes each, so macro 3 begins at 6 + 390 = 396. Changing
  // the record and the expected image alike shows that the save writes the record as it is now,
  // not the bytes once loaded.
  file[6 + 3 * 130] = 0x41;
  ASSERT_EQ(save_settings(), 1);
  EXPECT_EQ(read_bytes(root_ / "work" / "NIB.CFG"), file);
  EXPECT_FALSE(fs::exists(root_ / "work" / "nib.$$$"));
  EXPECT_TRUE(standin_log().empty());
}

TEST_F(SettingsFile, FileFoundOnPathLoadsAllButTheFileNamesAndIsSavedThere) {
  Settings stored = kDefaultSettings;
  stored.tab_width = 4;
  std::strcpy(stored.buffer_files[0], "c:\\other\\a.c");
  // Filling the first and the last slot makes a clearing that stops short show up.
  std::strcpy(stored.buffer_files[4], "c:\\other\\e.c");
  stored.buffer_places[0] = {3, 9};
  write_bytes(root_ / "d" / "tools" / "NIB.CFG", encoded(stored));
  use_path("C:\\DOS;D:\\TOOLS\\");

  ASSERT_EQ(load_settings(), 1);
  EXPECT_EQ(settings.tab_width, 4);
  for (const auto& name : settings.buffer_files) EXPECT_STREQ(name, "");
  EXPECT_EQ(settings.buffer_places[0].line, 9);  // only the names are dropped

  settings.tab_width = 6;
  ASSERT_EQ(save_settings(), 1);
  const Bytes saved = read_bytes(root_ / "d" / "tools" / "NIB.CFG");
  // The size is asserted first because the next check indexes into the bytes.
  ASSERT_EQ(saved.size(), 2902u);
  EXPECT_EQ(saved[1310], 6);
  EXPECT_FALSE(fs::exists(root_ / "work" / "NIB.CFG"));
}

TEST_F(SettingsFile, TheUsersConfigurationDirectoryComesAfterPathAndKeepsTheFile) {
  Settings stored = kDefaultSettings;
  stored.tab_width = 4;
  std::strcpy(stored.buffer_files[0], "c:\\other\\a.c");
  struct Case {
    const char* xdg;      // XDG_CONFIG_HOME below the root ("" unset, "rel" not absolute)
    const char* home;     // HOME below the root
    const char* at;       // where the file is, below the root
  };
  const Case cases[] = {
      {"xdg", "home", "xdg/nib"},
      {"", "home", "home/.config/nib"},
      {"rel", "home", "home/.config/nib"},  // a relative XDG_CONFIG_HOME is not used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // An empty xdg means the variable is absent, so the value from SetUp or the previous case is
    // removed rather than set to "".
    if (*c.xdg == '\0') {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      // setenv copies the value, and the temporary path lives until the statement ends, so its
      // c_str() stays valid long enough.
      setenv("XDG_CONFIG_HOME", std::string(c.xdg) == "rel" ? "rel" : (root_ / c.xdg).c_str(), 1);
    }
    setenv("HOME", (root_ / c.home).c_str(), 1);
    fs::create_directories(root_ / c.at);
    write_bytes(root_ / c.at / "NIB.CFG", encoded(stored));
    use_path("C:\\DOS");
    settings = kDefaultSettings;

    ASSERT_EQ(load_settings(), 1);
    EXPECT_EQ(settings.tab_width, 4);
    EXPECT_STREQ(settings.buffer_files[0], "");  // borrowed from elsewhere: no files
    settings.tab_width = 6;
    ASSERT_EQ(save_settings(), 1);
    EXPECT_EQ(read_bytes(root_ / c.at / "NIB.CFG")[1310], 6);
    EXPECT_FALSE(fs::exists(root_ / "work" / "NIB.CFG"));
    // The second and third case use the same directory, so a file left here could be mistaken for
    // the next case's own.
    fs::remove_all(root_ / c.at);
  }
}

// The search asks for NIB.CFG and has to match nib.cfg. A save under the DOS spelling would leave
// two files on a case-sensitive host, so the listing must hold exactly the one name.
TEST_F(SettingsFile, SavingKeepsTheHostSpellingOfTheFileItLoaded) {
  write_bytes(root_ / "work" / "nib.cfg", encoded(kDefaultSettings));
  ASSERT_EQ(load_settings(), 1);
  settings.tab_width = 2;
  ASSERT_EQ(save_settings(), 1);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root_ / "work")) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"nib.cfg"});
  EXPECT_EQ(read_bytes(root_ / "work" / "nib.cfg")[1310], 2);
}

TEST_F(SettingsFile, WrongVersionIsDeletedAndTheDefaultsStay) {
  for (int version : {9, 11}) {
    SCOPED_TRACE(version);
    Settings stored = kDefaultSettings;
    stored.tab_width = 3;
    Bytes file = encoded(stored);
    // The version is a little-endian word whose high byte is already 0, so changing the low byte
    // is enough to turn 10 into 9 or 11.
    file[0] = static_cast<std::uint8_t>(version);
    write_bytes(root_ / "dos" / "NIB.CFG", file);
    use_path("C:\\DOS");
    // The result -1 sets a refused file apart from 0, no file, and 1, loaded.
    EXPECT_EQ(load_settings(), -1);
    EXPECT_FALSE(fs::exists(root_ / "dos" / "NIB.CFG"));
    EXPECT_EQ(encoded(settings), encoded(kDefaultSettings));
    // The place is forgotten along with the file: the path falls back to the bare name instead of
    // staying at C:\DOS.
    EXPECT_STREQ(config_state.cfg_path, "NIB.CFG");
    EXPECT_EQ(config_state.name_start, 0);
  }
  // An empty file has no version at all.
  write_bytes(root_ / "work" / "NIB.CFG", {});
  // A file too short for its version counts as a wrong version and is deleted, while one that ends
  // further on loads with defaults for the rest.
  EXPECT_EQ(load_settings(), -1);
  EXPECT_FALSE(fs::exists(root_ / "work" / "NIB.CFG"));
}

TEST_F(SettingsFile, NoFileLeavesTheDefaultsAndSavingCreatesOneHere) {
  use_path("C:\\DOS");
  EXPECT_EQ(load_settings(), 0);
  EXPECT_STREQ(config_state.cfg_path, "NIB.CFG");
  // Nothing was found, so the save uses the bare name and creates the file in work/, not in the
  // PATH directory.
  ASSERT_EQ(save_settings(), 1);
  EXPECT_EQ(read_bytes(root_ / "work" / "NIB.CFG"), encoded(kDefaultSettings));
}

TEST_F(SettingsFile, ShortFileKeepsTheDefaultsWhereItEnds) {
  Settings stored = kDefaultSettings;
  stored.overtype = 1;
  stored.key_map[77] = 0;
  Bytes file = encoded(stored);
  // The cut lies behind overtype at offset 4 and before key_map[77] at 1932 + 77 = 2009, so the
  // first value comes from the file and the second does not.
  file.resize(1000);
  write_bytes(root_ / "work" / "NIB.CFG", file);
  ASSERT_EQ(load_settings(), 1);
  EXPECT_EQ(settings.overtype, 1);
  EXPECT_EQ(settings.key_map[77], 9);  // beyond the end: still the default
}

TEST_F(SettingsFile, FailedSaveTellsTheUserAndLeavesTheOldFileAsItWas) {
  Settings stored = kDefaultSettings;
  stored.tab_width = 5;
  const Bytes old = encoded(stored);
  write_bytes(root_ / "work" / "NIB.CFG", old);
  ASSERT_EQ(load_settings(), 1);
  // The record now differs from the file, so finding the old bytes afterwards proves that the
  // failed saves did not replace them.
  settings.tab_width = 7;
  test::open_message_screen();
  dos_fault(DosCall::CREATE, 0, EROFS, 1);  // the temporary file cannot be made
  EXPECT_EQ(save_settings(), -1);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 10"});
  EXPECT_EQ(read_bytes(root_ / "work" / "NIB.CFG"), old);
  standin_log().clear();
  // The image needs 2902 bytes, so with room for 100 the failure comes at a later step than before
  // and is told as error 12 instead of 10.
  dos_fault_disk_space(100);  // a short write
  EXPECT_EQ(save_settings(), -1);
  dos_faults_clear();
  test::close_message_screen();
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 12"});
  EXPECT_EQ(read_bytes(root_ / "work" / "NIB.CFG"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), {}), 1);  // nothing left beside it
}

TEST_F(SettingsFile, ASettingsFileThatIsASymbolicLinkIsSavedWhereItLeads) {
  fs::create_directory(root_ / "work" / "conf");
  write_bytes(root_ / "work" / "conf" / "nib.cfg", encoded(kDefaultSettings));
  // The target is relative, so it is resolved from work/, where the link lies.
  fs::create_symlink("conf/nib.cfg", root_ / "work" / "NIB.CFG");
  ASSERT_EQ(load_settings(), 1);
  settings.tab_width = 3;
  ASSERT_EQ(save_settings(), 1);
  // Renaming a new file onto NIB.CFG would put a plain file in place of the link and leave the
  // target old; this check and the next rule that out.
  EXPECT_TRUE(fs::is_symlink(root_ / "work" / "NIB.CFG"));
  EXPECT_EQ(read_bytes(root_ / "work" / "conf" / "nib.cfg"), encoded(settings));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work" / "conf"), {}), 1);
}

TEST_F(SettingsFile, AnotherEditorsTemporaryFileIsLeftAloneAndTheSaveReplacesTheFileInOneStep) {
  write_bytes(root_ / "work" / "nib.cfg", encoded(kDefaultSettings));
  ASSERT_EQ(load_settings(), 1);
  const Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
  // The temporary name is taken before the save starts, so the save has to manage without
  // overwriting or removing this file.
  write_bytes(root_ / "work" / "nib.$$$", theirs);
  settings.tab_width = 7;
  ASSERT_EQ(save_settings(), 1);
  EXPECT_EQ(read_bytes(root_ / "work" / "nib.$$$"), theirs);
  EXPECT_EQ(read_bytes(root_ / "work" / "nib.cfg"), encoded(settings));  // under its own spelling
  EXPECT_FALSE(fs::exists(root_ / "work" / "nib.$01"));
}

}  // namespace
}  // namespace nib
