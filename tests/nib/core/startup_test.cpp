// The editor brought up and taken down on the headless screen: start-up in
// its order (settings, rows, display, colours, buffers, top line, files from
// the command line or the remembered ones), the key map guard, and the exit
// path writing the settings back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"
#include "nib/core/editor.h"
#include "nib/files/buffers.h"
#include "nib/files/file_io.h"
#include "tests/nib/standin_log.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_faults.h"
#include "nib/platform/video.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "tests/nib/message_watch.h"

namespace nib {
namespace {

namespace fs = std::filesystem;

// Writes `s` as a settings file of kCfgFileBytes bytes. The version byte goes in after encoding,
// so the caller's number stands whatever encode_settings puts there: 10 is the one start-up
// accepts, and the wrong-version test passes 9.
void write_cfg(const fs::path& p, const Settings& s, int version = 10) {
  std::vector<std::uint8_t> b(kCfgFileBytes);
  encode_settings(s, b.data());
  b[0] = static_cast<std::uint8_t>(version);
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), kCfgFileBytes);
}

// Reads a settings file back for checking. The size expectation does not stop the function, so the
// resize afterwards pads a short or absent file with zeros and decode_settings never reads past
// the buffer.
Settings read_cfg(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::uint8_t> b(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(b.size(), 2902u);
  b.resize(kCfgFileBytes);
  Settings s{};
  decode_settings(b.data(), s);
  return s;
}

// Lines end in CR LF on disk, but a loaded buffer counts one character for each line end: three
// lines take 24 bytes here and give a buffer length of 21.
void write_lines(const fs::path& p, int lines) {
  std::ofstream out(p, std::ios::binary);
  for (int i = 1; i <= lines; ++i) out << "line " << i << "\r\n";
}

// The 0-based line of the cursor in buffer i (its slot, or the working copy).
std::int32_t cursor_line(int i) {
  // The current buffer is looked up in the working copy and the other buffers in their slots;
  // file_of and loads make the same choice.
  const EditBuffer& b = i == current_index ? current_buffer : buffer_slots[i];
  return b.cursor_row - screen.window_top_row + b.top_line;
}
const char* file_of(int i) { return i == current_index ? current_buffer.file_name : buffer_slots[i].file_name; }

// Each cell of the 80-column screen holds the character in its low byte and the colour above it.
// Trailing blanks are cut; on a blank row find_last_not_of gives npos, which plus 1 wraps to 0, so
// the result is empty.
std::string screen_row(int row) {
  std::string text;
  for (int c = 0; c < 80; ++c) text += static_cast<char>(headless_screen()[row * 80 + c] & 0xFF);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Gives each test an empty directory of its own as the current one, and puts the global editor
// state back to its defaults, since start_editor works on globals that outlive a test.
class EditorStart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Console key waits (the wrong-version note) read standard input.
    const int null = open("/dev/null", O_RDONLY);
    // A read from /dev/null meets end of file at once, so a console key wait cannot hang the run.
    // Descriptor 0 stays redirected after the extra one is closed.
    dup2(null, 0);
    close(null);
  }
  // The directory and the environment are changed before dos_init is called; TearDown likewise
  // puts both back before calling it again.
  void SetUp() override {
    char tmpl[] = "/tmp/nXXXXXX";  // an 8.3 name: its DOS name is its own
    // mkdtemp writes the final name over the X's, so the template has to be a writable array and
    // not a string literal.
    root_ = mkdtemp(tmpl);
    old_cwd_ = fs::current_path();
    fs::current_path(root_);
    const char* path = std::getenv("PATH");
    // The value is copied because the setenv below may invalidate the pointer getenv returned.
    old_path_ = path ? path : "";
    setenv("PATH", "", 1);  // no NIB.CFG but the one a test writes here
    unsetenv("NIB_LAUNCHER");
    dos_init();
    settings = kDefaultSettings;
    reset_editor_state();
    video_use(&headless_video);
    headless_reset();
    test::watch_messages();
    char cwd[128];
    dos_get_cwd(dos_get_drive(), cwd, sizeof cwd);
    here_ = std::string("c:\\") + cwd + "\\";
    // The names are compared in lower case, while mkdtemp may pick capitals. The lambda takes
    // unsigned char because tolower is undefined for negative values.
    std::transform(here_.begin(), here_.end(), here_.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  // Also undoes what single tests switch on, the failing store allocation and the DOS faults, so
  // that the next test does not inherit them. The old directory becomes current again before root_
  // is removed.
  void TearDown() override {
    display_close();
    store_release();
    store_alloc_fail(-1);
    dos_faults_clear();
    fs::current_path(old_cwd_);
    setenv("PATH", old_path_.c_str(), 1);
    dos_init();
    fs::remove_all(root_);
  }
  // The arguments carry no program name: the first element is already the first file.
  int start(std::vector<const char*> args) { return start_editor(static_cast<int>(args.size()), args.data()); }
  // rfind with position 0 matches only at the start of an entry, so this counts prefixes: "error
  // 1" would count "error 10" and "error 13" alike.
  int count_notes(const std::string& prefix) {
    return static_cast<int>(std::count_if(standin_log().begin(), standin_log().end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // The buffers a load has given a file.
  static int loads() {
    int n = 0;
    for (int i = 0; i < kBufferCount; ++i) n += (i == current_index ? current_buffer : buffer_slots[i]).has_file;
    return n;
  }

  fs::path root_, old_cwd_;
  std::string old_path_;
  std::string here_;  // the current directory as the editor names files in it
};

TEST_F(EditorStart, LoadsSettingsSetsRowsOpensTheScreenAndSetsUpFiveBuffers) {
  Settings stored = kDefaultSettings;
  stored.tab_width = 4;
  stored.reserved_rows = 3;
  stored.line_rows[LINE_MESSAGE] = 5;
  write_cfg(root_ / "NIB.CFG", stored);

  ASSERT_EQ(start({}), 1);
  EXPECT_EQ(settings.tab_width, 4);
  EXPECT_EQ(screen.window_top_row, 3);
  EXPECT_EQ(screen.message_row, 5);
  EXPECT_EQ(core_state.stored_message_row, 5);
  EXPECT_EQ(settings.line_rows[LINE_MESSAGE], 1);  // the message kind takes the status row for the run
  EXPECT_TRUE(display.is_open);
  EXPECT_EQ(settings.screen_last_row, 24);
  // Compares addresses, not contents: the colours in use are the table inside `settings` itself,
  // not a copy.
  EXPECT_EQ(colour_table, settings.colours.data());
  for (int i = 0; i < kBufferCount; ++i) {
    EXPECT_NE(i == current_index ? current_buffer.first_chunk : buffer_slots[i].first_chunk, nullptr) << i;
  }
  EXPECT_EQ(current_index, 0);
  EXPECT_EQ(screen.pending_key, 0);

  // Alt F opens the File menu by default: the menu bar stands on row 0.
  EXPECT_EQ(screen.menubar_mode, 1);
  display_flush();
  std::string bar = kMenuBarText;
  // Padding with blanks up to the label's column makes the expected row one string.
  bar.resize(kVersionLabelCol, ' ');
  EXPECT_EQ(screen_row(0), bar + kVersionLabel);
  EXPECT_EQ(headless_screen()[1] >> 8, 0x31);  // COL_MENUBAR; the capital F is highlighted
}

TEST_F(EditorStart, BannerMonochromeTableAndMessageRowLimitFollowTheSettings) {
  Settings stored = kDefaultSettings;
  stored.key_map[32 + 33] = 0;  // Alt F no longer opens the File menu
  stored.video_mode = 7;
  // Row 30 lies below the last row of a 25-row screen, so start-up must bring it down to 24.
  stored.line_rows[LINE_MESSAGE] = 30;
  write_cfg(root_ / "NIB.CFG", stored);

  ASSERT_EQ(start({}), 1);
  EXPECT_EQ(screen.menubar_mode, 0);
  EXPECT_EQ(colour_table, kMonochromeColours.data());
  EXPECT_EQ(screen.message_row, 24);
  display_flush();
  EXPECT_EQ(screen_row(0), std::string(kTitleText).substr(0, std::string(kTitleText).find_last_not_of(' ') + 1));
  EXPECT_EQ(headless_screen()[7] >> 8, 0x07);  // the monochrome COL_MENUBAR, at the 'e' of "Kestrum"
}

TEST_F(EditorStart, TallModeLetsTheMessageRowPassRow24ButNotTheScreen) {
  headless_set_size(50, 80);
  // On 50 rows the last row is 49: 30 is kept as stored, and 60 becomes 49.
  for (int stored_row : {30, 60}) {
    SCOPED_TRACE(stored_row);
    Settings stored = kDefaultSettings;
    stored.video_mode = 99;
    stored.line_rows[LINE_MESSAGE] = static_cast<std::uint8_t>(stored_row);
    write_cfg(root_ / "NIB.CFG", stored);
    ASSERT_EQ(start({}), 1);
    EXPECT_EQ(settings.screen_last_row, 49);
    EXPECT_EQ(screen.message_row, std::min(stored_row, 49));
    // Each pass starts the editor anew, so the screen and the store of this pass are given up
    // here; TearDown does it just once.
    display_close();
    store_release();
  }
}

TEST_F(EditorStart, ArgumentsGoToSuccessiveBuffersWithTheLastOnesLine) {
  write_lines(root_ / "a.c", 30);
  write_lines(root_ / "b.c", 10);
  Settings stored = kDefaultSettings;
  // A remembered file that must neither be loaded nor survive in the settings, because files are
  // named on the command line.
  std::strcpy(stored.buffer_files[3], "c:\\old\\x.c");
  write_cfg(root_ / "NIB.CFG", stored);

  ASSERT_EQ(start({"a.c+25", "b.c+7"}), 1);
  EXPECT_EQ(current_index, 0);
  EXPECT_EQ(std::string(file_of(0)), here_ + "a.c");
  EXPECT_EQ(std::string(file_of(1)), here_ + "b.c");
  EXPECT_EQ(cursor_line(0), 0);  // an earlier argument's line is not used
  // The number after the plus sign counts from 1 and cursor_line from 0, so +7 gives 6.
  EXPECT_EQ(cursor_line(1), 6);
  EXPECT_STREQ(files_state.file_input, "a.c");
  for (const auto& name : settings.buffer_files) EXPECT_STREQ(name, "");
}

TEST_F(EditorStart, AFileShownWithoutAFileToSaveToKeepsItsBufferForItself) {
  write_lines(root_ / "ro.h", 3);
  write_lines(root_ / "b.c", 2);
  dos_fault(DosCall::CREATE, 0, EROFS, 1);  // ro.h's place cannot be written
  ASSERT_EQ(start({"ro.h", "b.c"}), 1);
  EXPECT_EQ(count_notes("error 10"), 1);
  // The text of ro.h is in the buffer although has_file is 0. b.c must therefore go to buffer 1: a
  // search for a free buffer by has_file alone would overwrite ro.h.
  EXPECT_EQ(current_buffer.has_file, 0);
  EXPECT_EQ(current_buffer.length, 21);
  EXPECT_EQ(std::string(file_of(1)), here_ + "b.c");
  EXPECT_EQ(buffer_slots[1].has_file, 1);
}

TEST_F(EditorStart, LineNumbersBelowOneMeanTheFirstLine) {
  write_lines(root_ / "a.c", 5);
  for (const char* arg : {"a.c+0", "a.c+1", "a.c+", "a.c+-3"}) {
    SCOPED_TRACE(arg);
    ASSERT_EQ(start({"x.c", arg}), 1);
    // Start-up leaves buffer 0 current, so a.c has to be selected before current_buffer describes
    // it.
    select_buffer(1);
    EXPECT_EQ(std::string(current_buffer.file_name), here_ + "a.c");
    EXPECT_EQ(cursor_line(1), 0);
    display_close();
    store_release();
  }
}

TEST_F(EditorStart, SixthArgumentIsRefusedWithMessage13) {
  ASSERT_EQ(start({"a.c", "b.c", "c.c", "d.c", "e.c+3", "f.c+9"}), 1);
  EXPECT_EQ(count_notes("error 13"), 1);
  // None of these files exists in the test's directory, yet each of the first five names takes a
  // buffer; only the sixth finds none left.
  EXPECT_EQ(loads(), 5);
  const char* names[] = {"a.c", "b.c", "c.c", "d.c", "e.c"};
  for (int i = 0; i < kBufferCount; ++i) EXPECT_EQ(std::string(file_of(i)), here_ + names[i]);
  EXPECT_EQ(current_index, 0);
}

TEST_F(EditorStart, WithoutArgumentsTheRememberedFilesComeBackAtTheirPlaces) {
  write_lines(root_ / "a.c", 20);
  write_lines(root_ / "c.c", 20);
  write_lines(root_ / "e.c", 20);
  Settings stored = kDefaultSettings;
  std::strcpy(stored.buffer_files[0], (here_ + "a.c").c_str());
  std::strcpy(stored.buffer_files[2], (here_ + "c.c").c_str());
  std::strcpy(stored.buffer_files[4], (here_ + "e.c").c_str());
  stored.buffer_places[0] = {2, 11};
  stored.buffer_places[2] = {0, 4};
  stored.buffer_places[4] = {5, 19};
  stored.last_buffer = 2;
  write_cfg(root_ / "NIB.CFG", stored);

  ASSERT_EQ(start({}), 1);
  EXPECT_EQ(current_index, 2);
  EXPECT_STREQ(files_state.file_input, (here_ + "c.c").c_str());
  EXPECT_EQ(cursor_line(0), 11);
  EXPECT_EQ(cursor_line(2), 4);
  EXPECT_EQ(cursor_line(4), 19);
  EXPECT_STREQ(file_of(1), "");
  EXPECT_EQ(loads(), 3);
  select_buffer(0);
  // cursor_col is relative to the window's left edge, so left_col is added to get the column in
  // the text.
  EXPECT_EQ(current_buffer.cursor_col + current_buffer.left_col, 2);
  EXPECT_EQ(screen.pending_key, 0);
}

TEST_F(EditorStart, WrongVersionIsReportedOnTheConsoleAndTheDefaultsUsed) {
  Settings stored = kDefaultSettings;
  stored.tab_width = 3;
  write_cfg(root_ / "NIB.CFG", stored, 9);
  testing::internal::CaptureStdout();
  const int started = start({});
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(started, 1);
  EXPECT_EQ(out.rfind("Incorrect version of NIB.CFG found - now deleted.\nPress any key to continue.", 0), 0u)
      << out;
  EXPECT_FALSE(fs::exists(root_ / "NIB.CFG"));
  // The default, not the 3 stored in the rejected file.
  EXPECT_EQ(settings.tab_width, 8);
}

TEST_F(EditorStart, NoTextStoreClosesTheScreenAndFails) {
  store_alloc_fail(0);
  EXPECT_EQ(start({}), 0);
  EXPECT_FALSE(display.is_open);
  EXPECT_EQ(count_notes("error 18"), 1);
}

TEST_F(EditorStart, TerminalBelow80By25IsRefusedBeforeAnythingElse) {
  // The rows come first: 25 are enough, but 60 columns are fewer than 80, so the message is about
  // columns.
  headless_set_size(25, 60);
  testing::internal::CaptureStdout();
  EXPECT_EQ(start({"a.c"}), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("60 columns"), std::string::npos) << out;
  EXPECT_FALSE(display.is_open);
  EXPECT_EQ(loads(), 0);
}

TEST_F(EditorStart, KeymapGuardReportsADamagedKeyMapAndCarriesOn) {
  ASSERT_EQ(start({}), 1);
  keymap_guard();  // no key to wait for
  // Flipping one bit changes the entry whatever it held, so the guard is sure to see a difference.
  settings.key_map[200] ^= 1;
  // The key is queued before the call because the guard waits for one once it has shown its
  // message.
  test::key_script({' '});
  keymap_guard();
  EXPECT_EQ(test::last_waiting_message(), " : Press any key  BADBUF ERROR\a\a");
  EXPECT_EQ(test::screen_text(screen.message_row), "");  // gone after the key
}

TEST_F(EditorStart, ExitWritesTheRememberedFilesAndEndsWithCode0) {
  write_lines(root_ / "a.c", 10);
  write_lines(root_ / "b.c", 10);
  // The statement runs in a child process, since exit_editor ends it. Nothing it changes in memory
  // is seen here, so the results are read from the NIB.CFG it leaves on disk.
  EXPECT_EXIT(
      {
        start({"a.c", "b.c+4"});
        exit_editor(CMD_EXIT, EXIT_TO_DOS);
      },
      testing::ExitedWithCode(0), "");
  const Settings saved = read_cfg(root_ / "NIB.CFG");
  EXPECT_EQ(std::string(saved.buffer_files[0]), here_ + "a.c");
  EXPECT_EQ(std::string(saved.buffer_files[1]), here_ + "b.c");
  EXPECT_STREQ(saved.buffer_files[2], "");
  EXPECT_EQ(saved.buffer_places[1].line, 3);
  EXPECT_EQ(saved.last_buffer, 0);
  // During the run this entry holds 1, the status row; the file must get the stored message row
  // back.
  EXPECT_EQ(saved.line_rows[LINE_MESSAGE], kDefaultSettings.line_rows[LINE_MESSAGE]);
}

TEST_F(EditorStart, ExitThatClosingStopsOrSaveAllLeavesTheEditorRunning) {
  ASSERT_EQ(start({"a.c"}), 1);
  // Set by hand so that closing the buffer has to ask.
  current_buffer.modified = 1;
  test::ask_script({27});  // Esc to "Buffer changed - y to save (q to abandon changes)"
  exit_editor(CMD_EXIT, EXIT_TO_DOS);
  EXPECT_EQ(count_notes("ask 20"), 1);
  // Esc left the buffer modified and the editor running, so a second exit command can be tried in
  // the same run; this one must return as well.
  exit_editor(CMD_SAVE_ALL, EXIT_TO_DOS);
  EXPECT_TRUE(display.is_open);
  EXPECT_FALSE(fs::exists(root_ / "NIB.CFG"));
}

}  // namespace
}  // namespace nib
