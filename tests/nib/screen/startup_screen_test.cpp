// The top of the screen as start-up leaves it, cell by cell: the permanent
// menu bar with the version label, or the banner, and the status line, in
// the colour table and in the monochrome one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/platform/dos.h"
#include "nib/platform/video.h"
#include "nib/screen/status_line.h"
#include "nib/text/text_store.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/screen/screen_rows.h"

namespace nib::test {
namespace {

namespace fs = std::filesystem;

class StartupScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nXXXXXX";
    root_ = mkdtemp(tmpl);
    old_cwd_ = fs::current_path();
    fs::current_path(root_);
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    setenv("PATH", "", 1);  // no settings file anywhere: the ones set here hold
    dos_init();
    settings = kDefaultSettings;
    video_use(&headless_video);
    headless_reset();
    watch_messages();
  }
  void TearDown() override {
    display_close();
    store_release();
    fs::current_path(old_cwd_);
    setenv("PATH", old_path_.c_str(), 1);
    dos_init();
    fs::remove_all(root_);
  }
  fs::path root_, old_cwd_;
  std::string old_path_;
};

TEST_F(StartupScreen, BarOrBannerAndStatusLineCellByCell) {
  struct Case {
    const char* name;
    bool alt_f_opens_file_menu;
    int video_mode;
    std::map<int, char> legend;  // b bar, h highlighted, s status
    std::string row0, row0_attributes;
    std::string row1_attributes;
  };
  const std::string status = "     0:   1:  1   INSERT                                               no file 1";
  const Case cases[] = {
      {"menu bar, colour", true, 3, {{0x31, 'b'}, {0x34, 'h'}, {0x3F, 's'}},
       "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5  NIB V3.00",
       "hbbbbhbbbbhbbbbhbbbbbhbbbbbbhbbbbbbhbbbbbbbhbbbbbbhbbbbhbbbbhbhbhbhbhbbbbbbbbbbb",
       "hhhhhshhhhshhhshhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhs"},
      {"banner, colour", false, 3, {{0x31, 'b'}, {0x34, 'h'}, {0x3F, 's'}},
       "NIB - Kestrum Editor - Version 3.00               Press Escape for command menu ",
       "hhhbhbhbbbbbbbhbbbbbbhbhbbbbbbbhhhhbbbbbbbbbbbbbbbhbbbbbhbbbbbbbbbbbbbbbbbbbbbbb",
       "hhhhhshhhhshhhshhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhs"},
      // Monochrome: the fixed table; the status line's marks are underlined.
      {"menu bar, monochrome", true, 7, {{0x07, 'b'}, {0x0F, 'h'}, {0x09, 's'}, {0x01, 'u'}},
       "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5  NIB V3.00",
       "hbbbbhbbbbhbbbbhbbbbbhbbbbbbhbbbbbbhbbbbbbbhbbbbbbhbbbbhbbbbhbhbhbhbhbbbbbbbbbbb",
       "uuuuusuuuusuuusuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings = kDefaultSettings;
    settings.video_mode = static_cast<std::int16_t>(c.video_mode);
    if (!c.alt_f_opens_file_menu) settings.key_map[32 + 33] = 0;
    ASSERT_EQ(start_editor(0, nullptr), 1);
    update_status();  // as the first idle moment of the main loop does
    EXPECT_EQ(row_chars(0), c.row0);
    EXPECT_EQ(row_attributes(0, c.legend), c.row0_attributes);
    EXPECT_EQ(row_chars(1), status);
    EXPECT_EQ(row_attributes(1, c.legend), c.row1_attributes);
    display_close();
    store_release();
  }
}

}  // namespace
}  // namespace nib::test
