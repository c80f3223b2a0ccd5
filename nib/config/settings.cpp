// The live settings and their built-in defaults. The default tables are the
// ones the configuration program and the documentation agree on; a record
// built from them is what a fresh NIB.CFG holds.
#include <string_view>

#include "nib/config/settings.h"

namespace nib {
namespace {

struct KeyBinding {
  std::uint8_t index;    // key map entry: control key - 1, or 32 + scan code
  std::uint8_t command;  // the command the key runs
};

// Every key bound by default; all other entries are 0 (unbound).
constexpr KeyBinding kDefaultBindings[] = {
    {0, 107},   // Ctrl A: CMD_WORD_LEFT
    {1, 41},    // Ctrl B: CMD_FORMAT
    {2, 104},   // Ctrl C: CMD_PAGE_DOWN
    {3, 109},   // Ctrl D: CMD_RIGHT
    {4, 98},    // Ctrl E: CMD_UP
    {5, 110},   // Ctrl F: CMD_WORD_RIGHT
    {6, 115},   // Ctrl G: CMD_DELETE_CHAR
    {7, 116},   // Bksp (^H): CMD_BACKSPACE
    {8, 45},    // Tab (^I): CMD_TAB
    {9, 46},    // Ctrl cr: CMD_NEWLINE
    {10, 50},   // Ctrl K: CMD_MENU_BLOCKFILE
    {11, 123},  // Ctrl L: CMD_SEARCH_AGAIN
    {12, 46},   // cr (^M): CMD_NEWLINE
    {13, 112},  // Ctrl N: CMD_OPEN_LINE
    {16, 49},   // Ctrl Q: CMD_MENU_QUICK
    {17, 100},  // Ctrl R: CMD_PAGE_UP
    {18, 106},  // Ctrl S: CMD_LEFT
    {19, 117},  // Ctrl T: CMD_DELETE_WORD
    {20, 118},  // Ctrl U: CMD_DELETE_EOL
    {21, 97},   // Ctrl V: CMD_TOGGLE_MODE
    {22, 113},  // Ctrl W: CMD_SCROLL_BACK
    {23, 102},  // Ctrl X: CMD_DOWN
    {24, 119},  // Ctrl Y: CMD_DELETE_LINE
    {25, 114},  // Ctrl Z: CMD_SCROLL_FORWARD
    {26, 48},   // Esc (^[): CMD_MENU_BAR
    {47, 16},   // Shift Tab: CMD_AUTO_INDENT
    {48, 3},    // Alt Q: CMD_ABORT
    {49, 5},    // Alt W: CMD_WRITE_PART
    {50, 53},   // Alt E: CMD_MENU_EDIT
    {51, 58},   // Alt R: CMD_MENU_RECORD
    {52, 60},   // Alt T: CMD_MENU_TEXT
    {53, 44},   // Alt Y: CMD_YANK
    {54, 15},   // Alt U: CMD_COMMENT
    {55, 4},    // Alt I: CMD_READ_FILE
    {56, 20},   // Alt O: CMD_COMPARE
    {57, 59},   // Alt P: CMD_MENU_PLAY
    {62, 84},   // Alt A: CMD_BLOCK_START
    {63, 56},   // Alt S: CMD_MENU_SEARCH
    {64, 55},   // Alt D: CMD_DELETE_PART
    {65, 51},   // Alt F: CMD_MENU_FILE
    {66, 26},   // Alt G: CMD_REPLACE_GLOBAL
    {67, 90},   // Alt H: CMD_HILITE
    {68, 83},   // Alt J: CMD_MATCH_BRACKET
    {69, 24},   // Alt K: CMD_FIND_CASE
    {70, 32},   // Alt L: CMD_LEFT_MARGIN
    {76, 85},   // Alt Z: CMD_BLOCK_END
    {77, 9},    // Alt X: CMD_EXIT
    {78, 57},   // Alt C: CMD_MENU_COMPILE
    {79, 7},    // Alt V: CMD_SAVE_EXIT
    {80, 54},   // Alt B: CMD_MENU_BLOCK
    {81, 37},   // Alt N: CMD_GOTO_LINE
    {82, 52},   // Alt M: CMD_MENU_MOVE
    {91, 152},  // F1: CMD_HELP
    {92, 124},  // F2: CMD_RESTORE
    {93, 94},   // F3: CMD_BLOCK_RESTORE
    {94, 93},   // F4: CMD_BLOCK_SAVE
    {95, 87},   // F5: CMD_TAG_SWAP
    {96, 86},   // F6: CMD_TAG_PLACE
    {97, 121},  // F7: CMD_SEARCH_NEXT
    {98, 122},  // F8: CMD_SEARCH_LAST
    {99, 17},   // F9: CMD_COMPILE
    {100, 18},  // F10: CMD_DEBUG
    {103, 108}, // Home: CMD_LINE_START
    {104, 98},  // Up: CMD_UP
    {105, 100}, // PgUp: CMD_PAGE_UP
    {107, 106}, // Left: CMD_LEFT
    {109, 109}, // Right: CMD_RIGHT
    {111, 111}, // End: CMD_LINE_END
    {112, 102}, // Down: CMD_DOWN
    {113, 104}, // PgDn: CMD_PAGE_DOWN
    {114, 97},  // Ins: CMD_TOGGLE_MODE
    {115, 115}, // Del: CMD_DELETE_CHAR
    {117, 6},   // Shift F2: CMD_SAVE_ALL
    {118, 2},   // Shift F3: CMD_EDIT_FILE
    {119, 1},   // Shift F4: CMD_SAVE
    {121, 21},  // Shift F6: CMD_SYSTEM
    {122, 23},  // Shift F7: CMD_FIND
    {123, 25},  // Shift F8: CMD_REPLACE
    {124, 19},  // Shift F9: CMD_MAKE
    {125, 40},  // Shift F10: CMD_PRINT
    {126, 132}, // Ctrl F1: CMD_MACRO_STORE_1
    {127, 133}, // Ctrl F2: CMD_MACRO_STORE_2
    {128, 134}, // Ctrl F3: CMD_MACRO_STORE_3
    {129, 135}, // Ctrl F4: CMD_MACRO_STORE_4
    {130, 136}, // Ctrl F5: CMD_MACRO_STORE_5
    {131, 137}, // Ctrl F6: CMD_MACRO_STORE_6
    {132, 138}, // Ctrl F7: CMD_MACRO_STORE_7
    {133, 139}, // Ctrl F8: CMD_MACRO_STORE_8
    {134, 140}, // Ctrl F9: CMD_MACRO_STORE_9
    {135, 131}, // Ctrl F10: CMD_MACRO_STORE_10
    {136, 143}, // Alt F1: CMD_MACRO_PLAY_1
    {137, 144}, // Alt F2: CMD_MACRO_PLAY_2
    {138, 145}, // Alt F3: CMD_MACRO_PLAY_3
    {139, 146}, // Alt F4: CMD_MACRO_PLAY_4
    {140, 147}, // Alt F5: CMD_MACRO_PLAY_5
    {141, 148}, // Alt F6: CMD_MACRO_PLAY_6
    {142, 149}, // Alt F7: CMD_MACRO_PLAY_7
    {143, 150}, // Alt F8: CMD_MACRO_PLAY_8
    {144, 151}, // Alt F9: CMD_MACRO_PLAY_9
    {145, 142}, // Alt F10: CMD_MACRO_PLAY_10
    {147, 107}, // Ctrl Left: CMD_WORD_LEFT
    {148, 110}, // Ctrl Right: CMD_WORD_RIGHT
    {149, 103}, // Ctrl End: CMD_WINDOW_BOTTOM
    {150, 105}, // Ctrl PgDn: CMD_TEXT_END
    {151, 99},  // Ctrl Home: CMD_WINDOW_TOP
    {152, 125}, // Alt 1: CMD_BUFFER_1
    {153, 126}, // Alt 2: CMD_BUFFER_2
    {154, 127}, // Alt 3: CMD_BUFFER_3
    {155, 128}, // Alt 4: CMD_BUFFER_4
    {156, 129}, // Alt 5: CMD_BUFFER_5
    {158, 12},  // Alt 7: CMD_GRAPHIC
    {159, 90},  // Alt 8: CMD_HILITE
    {160, 39},  // Alt 9: CMD_OUTDENT
    {161, 38},  // Alt 0: CMD_INDENT
    {164, 101}, // Ctrl PgUp: CMD_TEXT_START
};

constexpr bool bindings_are_valid() {
  for (const KeyBinding& b : kDefaultBindings) {
    if (b.index >= kKeyMapSize || b.index == 31 || b.command == 0) return false;  // 31 is no key
  }
  return true;
}
static_assert(bindings_are_valid());
static_assert(std::size(kDefaultBindings) == 115);

template <std::size_t N>
constexpr void set_text(char (&field)[N], std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : '\0';
}

constexpr Settings make_default_settings() {
  Settings s{};  // zero: macros, margins, strings, reserved bytes, remembered files
  s.marker = 0x002A;
  s.tab_width = 8;
  s.show_block = 1;
  s.page_lines = 10;
  s.scroll_limit = 10;
  s.hscroll_step = 16;
  s.tab_char = 0x20;
  s.eol_char = 0x20;
  s.eot_char = 0x20;
  s.reserved_1472 = 25;
  s.ruler_char = 0xCD;
  s.redraw_chunk = 1;
  s.append_eof = 1;
  s.colours = {
      0x31,  // COL_MENUBAR
      0x34,  // COL_MENUBOX
      0x3F,  // COL_STATUS
      0x67,  // COL_MESSAGE
      0x00,  // COL_PROMPT
      0x70,  // COL_RULER
      0x47,  // COL_ERRORBOX
      0x47,  // COL_COMPILE
      0x17,  // COL_TEXT
      0x71,  // COL_BLOCK
      0x70,  // COL_HELP
      0x13,  // COL_MENUBAR_SEL
      0x70,  // COL_CURSOR_OVR
      0xF0,  // COL_CURSOR_INS
      0x31,  // COL_MENUITEM
      0x13,  // COL_MENUITEM_SEL
  };
  s.reserved_rows = 2;
  s.cursor_shape = 0x000F;
  s.video_mode = 3;
  s.screen_last_row = 24;
  s.screen_last_col = 79;
  set_text(s.printer_name, "PRN");
  set_text(s.help_path, "c:\\kestrum\\bin\\nib.hlp");
  set_text(s.lib_dir, "c:\\kestrum\\lib\\");
  set_text(s.include_dir, "c:\\kestrum\\include\\");
  // Rows of LINE_MENUBAR .. LINE_COMPILE3.
  s.line_rows = {0, kNoRow, 1, 2, 0, kNoRow, 0, 1, 1};
  // Menus 1-15: the bar, the ten pull-downs under its items, then the two
  // prefix bars and the choice menus, which show as bars.
  s.menu_pos = {{{0, 0}, {1, 2}, {6, 2}, {11, 2}, {16, 2}, {23, 2}, {30, 2}, {37, 2},
                 {43, 2}, {50, 2}, {52, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};
  s.menu16_pos = {16, 2};
  // Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
  s.box_chars = {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE};
  for (const KeyBinding& b : kDefaultBindings) s.key_map[b.index] = b.command;
  return s;
}

}  // namespace

constexpr Settings kDefaultSettings = make_default_settings();

Settings settings = kDefaultSettings;

}  // namespace nib
