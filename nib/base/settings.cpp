// The live settings and their built-in defaults. The default tables are the
// ones the configuration program and the documentation agree on; a record
// built from them is what a fresh NIB.CFG holds.
#include <string_view>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"

namespace nib {
namespace {

struct KeyBinding {
  std::uint8_t index;    // key map entry: control key - 1, or 32 + scan code
  std::uint8_t command;  // the command code the key runs
};

// Every key bound by default; all other entries are 0 (unbound).
constexpr KeyBinding kDefaultBindings[] = {
    {0, CMD_WORD_LEFT},       // Ctrl A
    {1, CMD_FORMAT},          // Ctrl B
    {2, CMD_PAGE_DOWN},       // Ctrl C
    {3, CMD_RIGHT},           // Ctrl D
    {4, CMD_UP},              // Ctrl E
    {5, CMD_WORD_RIGHT},      // Ctrl F
    {6, CMD_DELETE_CHAR},     // Ctrl G
    {7, CMD_BACKSPACE},       // Bksp (^H)
    {8, CMD_TAB},             // Tab (^I)
    {9, CMD_NEWLINE},         // Ctrl cr
    {10, CMD_MENU_BLOCKFILE}, // Ctrl K
    {11, CMD_SEARCH_AGAIN},   // Ctrl L
    {12, CMD_NEWLINE},        // cr (^M)
    {13, CMD_OPEN_LINE},      // Ctrl N
    {16, CMD_MENU_QUICK},     // Ctrl Q
    {17, CMD_PAGE_UP},        // Ctrl R
    {18, CMD_LEFT},           // Ctrl S
    {19, CMD_DELETE_WORD},    // Ctrl T
    {20, CMD_DELETE_EOL},     // Ctrl U
    {21, CMD_TOGGLE_MODE},    // Ctrl V
    {22, CMD_SCROLL_BACK},    // Ctrl W
    {23, CMD_DOWN},           // Ctrl X
    {24, CMD_DELETE_LINE},    // Ctrl Y
    {25, CMD_SCROLL_FORWARD}, // Ctrl Z
    {26, CMD_MENU_BAR},       // Esc (^[)
    {47, CMD_AUTO_INDENT},    // Shift Tab
    {48, CMD_ABORT},          // Alt Q
    {49, CMD_WRITE_PART},     // Alt W
    {50, CMD_MENU_EDIT},      // Alt E
    {51, CMD_MENU_RECORD},    // Alt R
    {52, CMD_MENU_TEXT},      // Alt T
    {53, CMD_YANK},           // Alt Y
    {54, CMD_COMMENT},        // Alt U
    {55, CMD_READ_FILE},      // Alt I
    {56, CMD_COMPARE},        // Alt O
    {57, CMD_MENU_PLAY},      // Alt P
    {62, CMD_BLOCK_START},    // Alt A
    {63, CMD_MENU_SEARCH},    // Alt S
    {64, CMD_DELETE_PART},    // Alt D
    {65, CMD_MENU_FILE},      // Alt F
    {66, CMD_REPLACE_GLOBAL}, // Alt G
    {67, CMD_HILITE},         // Alt H
    {68, CMD_MATCH_BRACKET},  // Alt J
    {69, CMD_FIND_CASE},      // Alt K
    {70, CMD_LEFT_MARGIN},    // Alt L
    {76, CMD_BLOCK_END},      // Alt Z
    {77, CMD_EXIT},           // Alt X
    {78, CMD_MENU_COMPILE},   // Alt C
    {79, CMD_SAVE_EXIT},      // Alt V
    {80, CMD_MENU_BLOCK},     // Alt B
    {81, CMD_GOTO_LINE},      // Alt N
    {82, CMD_MENU_MOVE},      // Alt M
    {91, CMD_HELP},           // F1
    {92, CMD_RESTORE},        // F2
    {93, CMD_BLOCK_RESTORE},  // F3
    {94, CMD_BLOCK_SAVE},     // F4
    {95, CMD_TAG_SWAP},       // F5
    {96, CMD_TAG_PLACE},      // F6
    {97, CMD_SEARCH_NEXT},    // F7
    {98, CMD_SEARCH_LAST},    // F8
    {99, CMD_COMPILE},        // F9
    {100, CMD_DEBUG},         // F10
    {103, CMD_LINE_START},    // Home
    {104, CMD_UP},            // Up
    {105, CMD_PAGE_UP},       // PgUp
    {107, CMD_LEFT},          // Left
    {109, CMD_RIGHT},         // Right
    {111, CMD_LINE_END},      // End
    {112, CMD_DOWN},          // Down
    {113, CMD_PAGE_DOWN},     // PgDn
    {114, CMD_TOGGLE_MODE},   // Ins
    {115, CMD_DELETE_CHAR},   // Del
    {117, CMD_SAVE_ALL},      // Shift F2
    {118, CMD_EDIT_FILE},     // Shift F3
    {119, CMD_SAVE},          // Shift F4
    {121, CMD_SYSTEM},        // Shift F6
    {122, CMD_FIND},          // Shift F7
    {123, CMD_REPLACE},       // Shift F8
    {124, CMD_MAKE},          // Shift F9
    {125, CMD_PRINT},         // Shift F10
    {126, CMD_MACRO_STORE_1}, // Ctrl F1
    {127, CMD_MACRO_STORE_2}, // Ctrl F2
    {128, CMD_MACRO_STORE_3}, // Ctrl F3
    {129, CMD_MACRO_STORE_4}, // Ctrl F4
    {130, CMD_MACRO_STORE_5}, // Ctrl F5
    {131, CMD_MACRO_STORE_6}, // Ctrl F6
    {132, CMD_MACRO_STORE_7}, // Ctrl F7
    {133, CMD_MACRO_STORE_8}, // Ctrl F8
    {134, CMD_MACRO_STORE_9}, // Ctrl F9
    {135, CMD_MACRO_STORE_10},// Ctrl F10
    {136, CMD_MACRO_PLAY_1},  // Alt F1
    {137, CMD_MACRO_PLAY_2},  // Alt F2
    {138, CMD_MACRO_PLAY_3},  // Alt F3
    {139, CMD_MACRO_PLAY_4},  // Alt F4
    {140, CMD_MACRO_PLAY_5},  // Alt F5
    {141, CMD_MACRO_PLAY_6},  // Alt F6
    {142, CMD_MACRO_PLAY_7},  // Alt F7
    {143, CMD_MACRO_PLAY_8},  // Alt F8
    {144, CMD_MACRO_PLAY_9},  // Alt F9
    {145, CMD_MACRO_PLAY_10}, // Alt F10
    {147, CMD_WORD_LEFT},     // Ctrl Left
    {148, CMD_WORD_RIGHT},    // Ctrl Right
    {149, CMD_WINDOW_BOTTOM}, // Ctrl End
    {150, CMD_TEXT_END},      // Ctrl PgDn
    {151, CMD_WINDOW_TOP},    // Ctrl Home
    {152, CMD_BUFFER_1},      // Alt 1
    {153, CMD_BUFFER_2},      // Alt 2
    {154, CMD_BUFFER_3},      // Alt 3
    {155, CMD_BUFFER_4},      // Alt 4
    {156, CMD_BUFFER_5},      // Alt 5
    {158, CMD_GRAPHIC},       // Alt 7
    {159, CMD_HILITE},        // Alt 8
    {160, CMD_OUTDENT},       // Alt 9
    {161, CMD_INDENT},        // Alt 0
    {164, CMD_TEXT_START},    // Ctrl PgUp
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
