/*
 * Repairs a settings record in place, putting a built-in default over each checked value that
 * fails its test and returning the names of what was replaced. A table of ranges covers the plain
 * numbers, and small predicates cover strings, colours, rows, menus, keys and remembered places.
 * Their verdicts go to one Reset object, which does the copying and collects the names,
 * comma-separated. The result is empty when nothing was replaced. Repairs take effect at once, so
 * a later test sees the values that earlier ones put back.
 */
#include "nib/config/settings_check.h"

#include <cstring>
#include <type_traits>

#include "nib/base/command_codes.h"
#include "nib/base/macro_values.h"

namespace nib {

namespace {

constexpr int kVideoModeTall = 99;   // the 43/50-line mode
constexpr int kLastBiosMode = 0x13;  // the video BIOS's own modes are 0 to 13h
constexpr int kNormalRows = 25;
constexpr int kScreenCols = 80;
constexpr int kMarginMax = 254;      // a refilled line of up to 254 characters and its line end fit in 256

// Both bounds are inclusive, and each field is judged alone: a tab width of 0 or 41 becomes the
// default 8, while 1 and 40 stay.
constexpr WordRange kWordRanges[] = {
    {"left margin", &Settings::left_margin, 0, kMarginMax},
    {"right margin", &Settings::right_margin, 0, kMarginMax},
    {"tab width", &Settings::tab_width, 1, 40},
    {"page lines", &Settings::page_lines, 1, 255},
    {"scroll limit", &Settings::scroll_limit, 0, 255},
    {"horizontal scroll step", &Settings::hscroll_step, 1, kScreenCols - 1},
    {"tab character", &Settings::tab_char, 0, 255},
    {"line end character", &Settings::eol_char, 0, 255},
    {"text end character", &Settings::eot_char, 0, 255},
    {"ruler character", &Settings::ruler_char, 0, 255},
    {"redraw rows", &Settings::redraw_chunk, 1, 255},
    {"reserved rows", &Settings::reserved_rows, 1, 12},
    {"screen rows", &Settings::screen_last_row, kNormalRows - 1, 254},
    {"screen columns", &Settings::screen_last_col, 39, kScreenCols - 1},
    {"current buffer", &Settings::last_buffer, 0, kBufferCount - 1},
};

// Colour slots whose text must show: foreground and background differ.
constexpr ColourSlot kReadableSlots[] = {COL_MENUBAR, COL_STATUS,   COL_MESSAGE, COL_ERRORBOX,
                                         COL_TEXT,    COL_MENUITEM, COL_MENUITEM_SEL};

// The search stops at the array's own size, so a field without a NUL is not read past its end. An
// empty string passes.
template <std::size_t N>
bool terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

bool video_mode_ok(int mode) { return (mode >= 0 && mode <= kLastBiosMode) || mode == kVideoModeTall; }

}  // namespace

bool colours_ok(const Settings& s) {
  // This pass comes first because the shift below yields a single background digit only for values
  // up to 0xFF.
  for (std::uint16_t a : s.colours) {
    if (a > 0xFF) return false;
  }
  for (ColourSlot slot : kReadableSlots) {
    const std::uint16_t a = s.colours[static_cast<std::size_t>(slot)];
    // The low four bits are the foreground, the rest the background: 0x17 passes as 7 on 1, 0x77
    // fails.
    if ((a & 0x0F) == (a >> 4)) return false;
  }
  return true;
}

namespace {

// Every kind on a row of the screen or hidden (255), but the message kind,
// whose row start-up brings onto the screen; the prompt never hidden, or
// nothing typed into one would show.
bool line_rows_ok(const Settings& s) {
  // In the tall mode the limit is 255, so no visible row is refused; in other modes row 24 passes
  // and 25 does not.
  const int rows = s.video_mode == kVideoModeTall ? kNoRow : kNormalRows;
  for (int kind = 0; kind < kLineKinds; ++kind) {
    const std::uint8_t row = s.line_rows[static_cast<std::size_t>(kind)];
    if (kind != LINE_MESSAGE && row != kNoRow && row >= rows) return false;
  }
  return s.line_rows[LINE_PROMPT] != kNoRow;
}

// Looks at the first number of each pair, the column, which must be 0 to 79.
bool menu_positions_ok(const Settings& s) {
  for (const auto& pos : s.menu_pos) {
    if (pos[0] >= kScreenCols) return false;
  }
  return s.menu16_pos[0] < kScreenCols;
}

// Zero means unbound and passes. A single unassigned code fails the whole map, so every binding
// returns to its default.
bool key_map_ok(const Settings& s) {
  for (std::uint8_t code : s.key_map) {
    if (code != 0 && !command_assigned(code)) return false;
  }
  return true;
}

bool place_ok(const BufferPlace& p) { return p.column >= 0 && p.column <= 0x7FFF && p.line >= 0; }

// Puts defaults back and keeps the names of the fields it reset.
class Reset {
 public:
  // Resets `field` to its default unless `ok`.
  template <class T>
  void check(bool ok, const char* name, T& field, const T& fallback) {
    if (ok) return;
    // Built-in arrays cannot be assigned, so their bytes are copied; field and fallback share the
    // type T, so the sizes agree.
    if constexpr (std::is_array_v<T>) {
      std::memcpy(field, fallback, sizeof field);
    } else {
      field = fallback;
    }
    if (!names_.empty() && names_.rfind(name) + std::strlen(name) == names_.size()) return;  // said once
    if (!names_.empty()) names_ += ", ";
    names_ += name;
  }
  std::string names() const { return names_; }

 private:
  std::string names_;
};

}  // namespace

std::span<const WordRange> settings_word_ranges() { return kWordRanges; }

std::string check_settings(Settings& s) {
  const Settings& d = kDefaultSettings;
  Reset r;
  for (int i = 0; i < kMacroCount; ++i) {
    auto& m = s.macros[static_cast<std::size_t>(i)];
    // Each macro is tested and replaced separately, so one bad macro leaves the others alone.
    r.check(macro_valid(m), "keyboard macros", m, d.macros[static_cast<std::size_t>(i)]);
  }
  for (const WordRange& w : kWordRanges) {
    const int v = s.*w.field;
    r.check(v >= w.lo && v <= w.hi, w.name, s.*w.field, d.*w.field);
  }
  r.check(terminated(s.compiler_flags), "compiler flags", s.compiler_flags, d.compiler_flags);
  r.check(terminated(s.makefile_name), "makefile name", s.makefile_name, d.makefile_name);
  r.check(colours_ok(s), "colours", s.colours, d.colours);
  // Must come before the line rows, whose limit depends on the mode: a bad mode is 3 by then, and
  // the rows are held to 25.
  r.check(video_mode_ok(s.video_mode), "video mode", s.video_mode, d.video_mode);
  r.check(terminated(s.printer_name), "printer name", s.printer_name, d.printer_name);
  r.check(terminated(s.temp_dir), "temporary directory", s.temp_dir, d.temp_dir);
  r.check(terminated(s.backup_dir), "backup directory", s.backup_dir, d.backup_dir);
  r.check(terminated(s.help_path), "help file", s.help_path, d.help_path);
  r.check(terminated(s.lib_dir), "library directory", s.lib_dir, d.lib_dir);
  r.check(terminated(s.include_dir), "include directory", s.include_dir, d.include_dir);
  r.check(line_rows_ok(s), "line rows", s.line_rows, d.line_rows);
  // Taken once, before either reset, so that one bad column puts back both position fields
  // together.
  const bool menus_ok = menu_positions_ok(s);
  r.check(menus_ok, "menu positions", s.menu_pos, d.menu_pos);
  r.check(menus_ok, "menu positions", s.menu16_pos, d.menu16_pos);
  r.check(key_map_ok(s), "key map", s.key_map, d.key_map);
  for (int i = 0; i < kBufferCount; ++i) {
    auto& p = s.buffer_places[static_cast<std::size_t>(i)];
    r.check(place_ok(p), "remembered places", p, d.buffer_places[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < kBufferCount; ++i) {
    r.check(terminated(s.buffer_files[i]), "remembered files", s.buffer_files[i], d.buffer_files[i]);
  }
  return r.names();
}

}  // namespace nib
