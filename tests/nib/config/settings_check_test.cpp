// The range check of a loaded settings record: each field out of range takes
// its default and is named once; fields in range, however unusual, stay.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/config/settings_check.h"
#include "nib/config/settings_layout.h"

namespace nib {
namespace {

// The record as the file holds it, to compare two records field by field.
std::string bytes_of(const Settings& s) {
  std::string b(kCfgFileBytes, '\0');
  encode_settings(s, reinterpret_cast<std::uint8_t*>(b.data()));
  return b;
}

struct Damage {
  const char* named;                    // what check_settings must say
  std::function<void(Settings&)> harm;  // puts the field out of range
};

TEST(SettingsCheck, EachFieldOutOfRangeTakesItsDefaultAndIsNamed) {
  const Damage cases[] = {
      {"tab width", [](Settings& s) { s.tab_width = 0; }},
      {"tab width", [](Settings& s) { s.tab_width = 41; }},
      {"right margin", [](Settings& s) { s.right_margin = 300; }},
      {"left margin", [](Settings& s) { s.left_margin = -1; }},
      {"horizontal scroll step", [](Settings& s) { s.hscroll_step = 0; }},
      {"redraw rows", [](Settings& s) { s.redraw_chunk = 0; }},
      {"page lines", [](Settings& s) { s.page_lines = -5; }},
      {"ruler character", [](Settings& s) { s.ruler_char = 0x1CD; }},
      {"reserved rows", [](Settings& s) { s.reserved_rows = 30; }},
      {"current buffer", [](Settings& s) { s.last_buffer = 5; }},
      {"video mode", [](Settings& s) { s.video_mode = 0x1234; }},
      {"colours", [](Settings& s) { s.colours[COL_TEXT] = 0x77; }},  // white on white
      {"colours", [](Settings& s) { s.colours[COL_HELP] = 0x170; }},
      {"key map", [](Settings& s) { s.key_map[26] = 200; }},           // Esc bound to no command
      {"key map", [](Settings& s) { s.key_map[100] = CMD_UNASSIGNED_22; }},
      {"line rows", [](Settings& s) { s.line_rows[LINE_PROMPT] = kNoRow; }},
      {"line rows", [](Settings& s) { s.line_rows[LINE_STATUS] = 40; }},
      {"menu positions", [](Settings& s) { s.menu16_pos[0] = 90; }},
      {"keyboard macros", [](Settings& s) { s.macros[4].fill(0x41); }},  // no end
      {"keyboard macros", [](Settings& s) { s.macros[1] = {0x00, 0x02, 0, 0}; }},  // 512
      {"compiler flags", [](Settings& s) { std::memset(s.compiler_flags, 'x', sizeof s.compiler_flags); }},
      {"help file", [](Settings& s) { std::memset(s.help_path, 'x', sizeof s.help_path); }},
      {"remembered files", [](Settings& s) { std::memset(s.buffer_files[2], 'x', kFileNameBytes); }},
      {"remembered places", [](Settings& s) { s.buffer_places[0].line = -3; }},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.named);
    Settings s = kDefaultSettings;
    s.tab_width = 4;  // in range: stays
    s.key_map[77] = CMD_SAVE;
    c.harm(s);
    EXPECT_EQ(check_settings(s), c.named);
    Settings expected = kDefaultSettings;
    expected.tab_width = std::string(c.named) == "tab width" ? kDefaultSettings.tab_width : 4;
    expected.key_map[77] = std::string(c.named) == "key map" ? kDefaultSettings.key_map[77] : std::uint8_t{CMD_SAVE};
    EXPECT_EQ(bytes_of(s), bytes_of(expected));
  }
}

TEST(SettingsCheck, DefaultsAndUnusualValuesInRangeAreKept) {
  Settings s = kDefaultSettings;
  EXPECT_EQ(check_settings(s), "");
  s.video_mode = 99;
  s.screen_last_row = 49;
  s.line_rows[LINE_MESSAGE] = 60;  // start-up brings it onto the screen
  s.line_rows[LINE_RULER] = 40;    // on a tall screen
  s.colours[COL_PROMPT] = 0x00;    // as the defaults have it
  s.macros[0] = {'x', 0, 0x01, 0xFF, 0x01, 0xFF, 0, 0};  // a character, a cancel
  s.overtype = -7;                 // any nonzero is on
  const Settings kept = s;
  EXPECT_EQ(check_settings(s), "");
  EXPECT_EQ(bytes_of(s), bytes_of(kept));
}

TEST(SettingsCheck, SeveralFieldsAreNamedOnceEachInFileOrder) {
  Settings s = kDefaultSettings;
  s.macros[0].fill(0xEE);
  s.macros[7].fill(0xEE);
  s.tab_width = 99;
  s.key_map[0] = 255;
  EXPECT_EQ(check_settings(s), "keyboard macros, tab width, key map");
}

}  // namespace
}  // namespace nib
