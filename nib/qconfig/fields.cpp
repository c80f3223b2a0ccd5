/*
 * Describes the editable settings as tables of fields grouped into pages, with one set of
 * functions that show, parse and change a field according to its kind. A field reaches its value
 * in a Settings record through a member pointer, an array index or a function that returns the
 * text's address. field_input gives the text to edit, set_field checks what was typed and stores
 * it, and toggle_field switches the on/off kinds. Colours and key bindings are changed by neither
 * of the two. The tables are constant; what changes is the record the caller passes in.
 */
#include "nib/qconfig/fields.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "nib/config/settings_check.h"
#include "nib/platform/ascii.h"

namespace nib::qconfig {

namespace {

// The video_mode word that counts as on. Any other word shows as off, and the next toggle replaces
// it with this one.
constexpr int kTallMode = 99;
constexpr int kNormalMode = 3;
constexpr int kShownMarginMax = 255;  // stored 254 at most: a refilled line fits 256 bytes

using S = Settings;

// The last value of each row is the index into the record's colours array; the member pointer is
// null because no single word holds the colour.
constexpr Field kColours[] = {
    {Kind::colour, "Menu bar and banner", "The menu bar, or the banner when the bar is not kept", nullptr, COL_MENUBAR},
    {Kind::colour, "Box frame, hot letters", "Menu box frames, hot letters, the highlighted bar item", nullptr, COL_MENUBOX},
    {Kind::colour, "Status line", "The status line", nullptr, COL_STATUS},
    {Kind::colour, "Messages", "The message line", nullptr, COL_MESSAGE},
    {Kind::colour, "Prompt", "The prompt line and what is typed into it", nullptr, COL_PROMPT},
    {Kind::colour, "Ruler", "The tab ruler", nullptr, COL_RULER},
    {Kind::colour, "Error box", "The error box, and the first compiler line", nullptr, COL_ERRORBOX},
    {Kind::colour, "Compiler lines", "The second compiler line", nullptr, COL_COMPILE},
    {Kind::colour, "Text", "The text of the buffer", nullptr, COL_TEXT},
    {Kind::colour, "Marked block", "Text inside the marked block", nullptr, COL_BLOCK},
    {Kind::colour, "Help", "The help viewer's text", nullptr, COL_HELP},
    {Kind::colour, "Selected bar item", "The menu bar item that is open", nullptr, COL_MENUBAR_SEL},
    {Kind::colour, "Prompt cursor, overtype", "The cursor cell of a prompt in overtype mode", nullptr, COL_CURSOR_OVR},
    {Kind::colour, "Prompt cursor, insert", "The cursor cell of a prompt in insert mode", nullptr, COL_CURSOR_INS},
    {Kind::colour, "Menu items", "The items of a pull-down menu", nullptr, COL_MENUITEM},
    {Kind::colour, "Highlighted item", "The highlighted item of a pull-down menu", nullptr, COL_MENUITEM_SEL},
};

constexpr Field kKeys[] = {
    {Kind::key_map, "Key bindings", "Enter: bind the key shown; F3: press a key to bind; Del: unbind"},
};

// These fields name their word by member pointer, so field_range can look up the limits by the
// same pointer. Margins are a kind of their own because they are stored one less than shown.
constexpr Field kEditing[] = {
    {Kind::margin, "Left margin", "Column where refilled lines start (1 = the first)", &S::left_margin},
    {Kind::margin, "Right margin", "Last column of refilled lines; 0: not set", &S::right_margin},
    {Kind::number, "Tab width", "Distance between tab stops, 1 to 40", &S::tab_width},
    {Kind::number, "Page lines", "Lines moved by PgUp and PgDn", &S::page_lines},
    {Kind::number, "Scroll limit", "Largest move done by scrolling; longer moves redraw", &S::scroll_limit},
    {Kind::number, "Horizontal scroll step", "Columns shifted when the cursor leaves the window sideways", &S::hscroll_step},
    {Kind::number, "Redraw rows", "Text rows drawn between looks for a waiting key", &S::redraw_chunk},
    {Kind::number, "Reserved rows", "Rows above the text window", &S::reserved_rows},
    {Kind::tall, "Every row of the terminal", "On: the screen has all the terminal's rows; off: 25", &S::video_mode},
};

// The first four are words of the record; the box characters are bytes of one array, and their
// index, 0 to 7, must match the frame part that the label names.
constexpr Field kCharacters[] = {
    {Kind::character, "Tab", "Shown in the first cell of a tab; the ruler's tab mark. A character, or a code like 0F9h", &S::tab_char},
    {Kind::character, "Line end", "Shown where a line ends. A character, or a code like 0F9h", &S::eol_char},
    {Kind::character, "Text end", "Shown at the end of the text. A character, or a code like 0F9h", &S::eot_char},
    {Kind::character, "Ruler", "Fill character of the ruler line. A character, or a code like 0CDh", &S::ruler_char},
    {Kind::box_char, "Box top left", "Menu box frame. A character, or a code like 0D5h", nullptr, 0},
    {Kind::box_char, "Box top", "Menu box frame. A character, or a code like 0CDh", nullptr, 1},
    {Kind::box_char, "Box top right", "Menu box frame. A character, or a code like 0B8h", nullptr, 2},
    {Kind::box_char, "Box left", "Menu box frame. A character, or a code like 0B3h", nullptr, 3},
    {Kind::box_char, "Box right", "Menu box frame. A character, or a code like 0B3h", nullptr, 4},
    {Kind::box_char, "Box bottom left", "Menu box frame. A character, or a code like 0D4h", nullptr, 5},
    {Kind::box_char, "Box bottom", "Menu box frame. A character, or a code like 0CDh", nullptr, 6},
    {Kind::box_char, "Box bottom right", "Menu box frame. A character, or a code like 0BEh", nullptr, 7},
};

constexpr Field kFlags[] = {
    {Kind::flag, "Overtype", "Typing replaces the character under the cursor", &S::overtype},
    {Kind::flag, "Auto-indent", "A new line starts under the first word of the one before", &S::autoindent},
    {Kind::flag, "Show the marked block", "The block is shown in its own colour", &S::show_block},
    {Kind::flag, "Keep the column", "Moving up and down keeps the column where it started", &S::keep_column},
    {Kind::flag, "Wrap the cursor", "Moving left and right goes on across line ends", &S::wrap_cursor},
    {Kind::flag, "End files with Ctrl Z", "A Ctrl Z byte is written after the text when a file is saved", &S::append_eof},
};

// Each text field has a small function that returns its array's address, since arrays of different
// lengths cannot share one member pointer type. The size beside it is the whole array with the
// closing NUL and must name the same member as the function, because set_field clears that many
// bytes.
constexpr Field kNames[] = {
    {Kind::text, "Compiler flags", "The default of the \"Compiler flags\" prompt", nullptr, 0,
     [](S& s) { return s.compiler_flags; }, sizeof(S::compiler_flags)},
    {Kind::text, "Makefile", "The default of the \"Makefile to use\" prompt", nullptr, 0,
     [](S& s) { return s.makefile_name; }, sizeof(S::makefile_name)},
    {Kind::text, "Printer", "File or device printing writes to (PRN: the host's printer)", nullptr, 0,
     [](S& s) { return s.printer_name; }, sizeof(S::printer_name)},
    {Kind::text, "Temporary directory", "For the compiler's files; empty: TMP or TEMP", nullptr, 0,
     [](S& s) { return s.temp_dir; }, sizeof(S::temp_dir)},
    {Kind::text, "Backup directory", "For .BAK files; empty: beside the file", nullptr, 0,
     [](S& s) { return s.backup_dir; }, sizeof(S::backup_dir)},
    {Kind::text, "Help file", "The help file F1 reads", nullptr, 0, [](S& s) { return s.help_path; },
     sizeof(S::help_path)},
    {Kind::text, "Library directory", "Where the linker looks for libraries", nullptr, 0,
     [](S& s) { return s.lib_dir; }, sizeof(S::lib_dir)},
    {Kind::text, "Include directory", "Where the compiler looks for include files", nullptr, 0,
     [](S& s) { return s.include_dir; }, sizeof(S::include_dir)},
};

constexpr Page kPages[] = {
    {"Colours", kColours}, {"Keys", kKeys}, {"Editing", kEditing},
    {"Characters", kCharacters}, {"Flags", kFlags}, {"Names", kNames},
};

// Indexed by a colour's four bits, so the order is fixed: 8 to 15 are the brighter forms of 0 to
// 7.
constexpr std::array<const char*, 16> kColourNames = {
    "black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};

// The form parse_number reads back: 13 becomes "0Dh", and the closing h makes it hex again.
std::string hex_byte(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02Xh", v & 0xFF);
  return buf;
}

// A decimal number, or hex as 0x1F or 1Fh; false for anything else.
bool parse_number(std::string_view t, int* out) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // With at most 8 characters the largest values, 99999999 and FFFFFFFh, still fit an int.
  if (t.empty() || t.size() > 8) return false;
  int base = 10;
  // The 0x prefix is tried before the h suffix and only one of them is taken off, so "0x1Fh" fails
  // on its last letter. "10" is ten, "10h" and "0x10" are sixteen.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t.remove_prefix(2);
    base = 16;
  } else if (t.size() > 1 && (t.back() == 'h' || t.back() == 'H')) {
    t.remove_suffix(1);
    base = 16;
  }
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  // The whole text must be used up, so "12a" is refused. A minus sign is accepted here, so callers
  // must check the range themselves.
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  *out = v;
  return true;
}

// A character code: one character that is not a digit stands for itself.
bool parse_character(std::string_view t, int* out) {
  // "A" gives 65, but "7" goes on to parse_number and gives code 7. A single blank is taken here
  // as 32, before parse_number could trim it away.
  if (t.size() == 1 && !(t[0] >= '0' && t[0] <= '9')) {
    *out = static_cast<unsigned char>(t[0]);
    return true;
  }
  // *out is written before the range test, so after a false answer it may hold a value such as
  // 300.
  return parse_number(t, out) && *out >= 0 && *out <= 255;
}

std::string range_text(int lo, int hi) { return std::to_string(lo) + " to " + std::to_string(hi); }

}  // namespace

std::span<const Page> pages() { return kPages; }

// The mask keeps the index within the table, so callers may pass a shifted attribute as it is.
const char* colour_name(int colour) { return kColourNames[static_cast<std::size_t>(colour & 15)]; }

void field_range(const Field& f, int* lo, int* hi) {
  *lo = 0;
  *hi = 255;
  // A margin is checked as typed, before set_field takes one off: 255 passes and is stored as 254.
  if (f.kind == Kind::margin) {
    *hi = kShownMarginMax;
    return;
  }
  // A word that the table does not list keeps the range 0 to 255 set above.
  for (const WordRange& r : settings_word_ranges()) {
    if (r.field == f.word) {
      *lo = r.lo;
      *hi = r.hi;
    }
  }
}

std::string field_value(const Field& f, const Settings& s) {
  switch (f.kind) {
    case Kind::number:
      return std::to_string(s.*f.word);
    case Kind::margin: {
      // Columns are stored from 0 and shown from 1, so a stored 71 shows as 72. A stored 0 is
      // column 1 for the left margin but "not set" for the right one.
      const int v = s.*f.word;
      if (f.word == &S::right_margin && v == 0) return "not set";
      return std::to_string(v + 1);
    }
    case Kind::flag:
      return s.*f.word != 0 ? "on" : "off";
    case Kind::tall:
      return s.*f.word == kTallMode ? "on" : "off";
    case Kind::character: {
      const int v = s.*f.word & 0xFF;
      // The code and then the raw character, as in "41h  A". For code 0 the string contains a NUL,
      // so take its length from size().
      return hex_byte(v) + "  " + static_cast<char>(v);
    }
    case Kind::box_char: {
      const int v = s.box_chars[static_cast<std::size_t>(f.index)];
      return hex_byte(v) + "  " + static_cast<char>(v);
    }
    case Kind::text: {
      // The accessor takes a record it could change; the cast is only for reading through it here.
      char* t = f.text(const_cast<Settings&>(s));
      // Stops at the field's size even when no NUL ends the text.
      return std::string(t, strnlen(t, static_cast<std::size_t>(f.size)));
    }
    case Kind::colour: {
      const int a = s.colours[static_cast<std::size_t>(f.index)];
      // The low four bits are the foreground and the high four the background: 1Fh shows as "1Fh
      // white on blue".
      return hex_byte(a) + "  " + colour_name(a) + " on " + colour_name(a >> 4);
    }
    case Kind::key_map:
      break;
  }
  return "";
}

// Text for the input line, which set_field must be able to read back. Codes therefore come without
// the character that field_value adds, as "41h  A" would not parse.
std::string field_input(const Field& f, const Settings& s) {
  switch (f.kind) {
    case Kind::character:
      return hex_byte(s.*f.word);
    case Kind::box_char:
      return hex_byte(s.box_chars[static_cast<std::size_t>(f.index)]);
    case Kind::margin:
      // "not set" is no number, so an unset right margin is offered as 0, which set_field stores
      // as 0 again.
      return f.word == &S::right_margin && s.*f.word == 0 ? "0" : field_value(f, s);
    default:
      return field_value(f, s);
  }
}

// Answers "" or a message for the user; with a message the record is unchanged. Kinds that are not
// typed in also answer "" and change nothing, so an empty answer alone does not prove that a value
// was stored.
std::string set_field(const Field& f, Settings& s, std::string_view typed) {
  int v = 0;
  switch (f.kind) {
    case Kind::number:
    case Kind::margin: {
      int lo = 0, hi = 0;
      field_range(f, &lo, &hi);
      if (!parse_number(typed, &v) || v < lo || v > hi) return std::string(f.label) + " must be " + range_text(lo, hi);
      if (f.kind == Kind::margin) {
        // The editor's own rule: the left margin stores v - 1 (0 for 0);
        // the right margin v - 1 for v > 1, else 0 (not set).
        const bool right = f.word == &S::right_margin;
        // On the left, 0 and 1 both store 0 and 10 stores 9. On the right, 72 stores 71, while 1
        // stores 0 and so reads back as "not set".
        v = right ? (v > 1 ? v - 1 : 0) : (v > 0 ? v - 1 : 0);
      }
      s.*f.word = static_cast<std::int16_t>(v);
      return "";
    }
    case Kind::character:
      if (!parse_character(typed, &v)) return std::string(f.label) + " must be a character or a code from 0 to 255";
      s.*f.word = static_cast<std::int16_t>(v);
      return "";
    case Kind::box_char:
      if (!parse_character(typed, &v)) return std::string(f.label) + " must be a character or a code from 0 to 255";
      s.box_chars[static_cast<std::size_t>(f.index)] = static_cast<std::uint8_t>(v);
      return "";
    case Kind::text: {
      // One byte is kept for the closing NUL: a field of 13 bytes takes 12 characters.
      if (typed.size() + 1 > static_cast<std::size_t>(f.size)) {
        return std::string(f.label) + " may be at most " + std::to_string(f.size - 1) + " characters";
      }
      // NUL-padded to the field's end, as the file's strings are.
      char* t = f.text(s);
      // Clearing first leaves no tail of a longer old text. It also means that typed must not be a
      // view into this same field, which would be wiped before the copy.
      std::memset(t, 0, static_cast<std::size_t>(f.size));
      std::memcpy(t, typed.data(), typed.size());
      return "";
    }
    default:
      return "";
  }
}

// Acts only on the two on/off kinds and leaves other fields alone. A flag holding any nonzero word
// goes to 0 first, and from then on alternates between 1 and 0.
void toggle_field(const Field& f, Settings& s) {
  if (f.kind == Kind::flag) s.*f.word = s.*f.word != 0 ? 0 : 1;
  if (f.kind == Kind::tall) s.*f.word = s.*f.word == kTallMode ? kNormalMode : kTallMode;
}

}  // namespace nib::qconfig
