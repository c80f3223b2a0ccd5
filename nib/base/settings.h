// Settings: the editor's live configuration, every Part reads and changes its
// fields directly; saved whole to NIB.CFG at exit and loaded at start-up.
//
// In memory it is a plain record of typed fields; the file layout (a version
// word and 2900 bytes, little-endian) is written and read field by field by
// the settings file code, never by copying this struct.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

constexpr int kMacroCount = 10;
constexpr int kMacroBytes = 130;
constexpr int kBufferCount = 5;
constexpr int kKeyMapSize = 288;
constexpr int kLineKinds = 9;
constexpr int kColourSlots = 16;
constexpr int kMenuCount = 16;
constexpr int kFileNameBytes = 128;  // one remembered file name, and cfg_path

// The one-line displays of the reserved rows; `line_rows` is indexed by them.
enum LineKind : int {
  LINE_MENUBAR = 0,   // menu bar, or the banner
  LINE_MENUHELP = 1,  // help text of the highlighted bar item
  LINE_STATUS = 2,    // status line
  LINE_MESSAGE = 3,   // messages (drawn on message_row)
  LINE_PROMPT = 4,    // prompt and line input
  LINE_RULER = 5,     // tab ruler
  LINE_COMPILE1 = 6,  // compiler output lines
  LINE_COMPILE2 = 7,
  LINE_COMPILE3 = 8,
};
constexpr std::uint8_t kNoRow = 255;  // a line kind with this row is never shown

// The attribute slots of a colour table; `colours` is indexed by them.
enum ColourSlot : int {
  COL_MENUBAR = 0,        // menu bar and banner line
  COL_MENUBOX = 1,        // box frame, hot letters, highlighted bar and status parts
  COL_STATUS = 2,         // status line
  COL_MESSAGE = 3,        // message line
  COL_PROMPT = 4,         // prompt line and its input
  COL_RULER = 5,          // ruler line
  COL_ERRORBOX = 6,       // error box; compile line 1
  COL_COMPILE = 7,        // compile line 2
  COL_TEXT = 8,           // buffer text
  COL_BLOCK = 9,          // text inside the marked block
  COL_HELP = 10,          // help viewer text
  COL_MENUBAR_SEL = 11,   // the selected menu bar item
  COL_CURSOR_OVR = 12,    // prompt cursor cell in overtype mode
  COL_CURSOR_INS = 13,    // prompt cursor cell in insert mode
  COL_MENUITEM = 14,      // pull-down items
  COL_MENUITEM_SEL = 15,  // the highlighted pull-down item
};

struct BufferPlace {
  std::int32_t column;  // text column of the cursor, 0-based
  std::int32_t line;    // line of the cursor, 0-based
};

struct Settings {
  std::int16_t marker;                       // first word of the record; carried, not examined
  std::int16_t overtype;                     // 0 insert mode, nonzero overtype
  std::array<std::array<std::uint8_t, kMacroBytes>, kMacroCount> macros;  // keyboard macros
  std::int16_t left_margin;                  // left margin column, 0-based
  std::int16_t right_margin;                 // right margin column, 0-based; 0 = not set
  std::int16_t tab_width;                    // tab stop distance, 1 to 40
  char compiler_flags[80];                   // default of the "Compiler flags" prompt
  char makefile_name[64];                    // default of the "Makefile to use" prompt
  std::int16_t autoindent;                   // auto-indent on new lines
  std::int16_t show_block;                   // the marked block is shown highlighted
  std::int16_t page_lines;                   // lines moved by page up and page down
  std::int16_t scroll_limit;                 // largest move done by scrolling the screen
  std::int16_t hscroll_step;                 // columns shifted per horizontal scroll
  std::int16_t tab_char;                     // shown in the first cell of a tab; ruler tab mark
  std::int16_t eol_char;                     // shown where a line ends
  std::int16_t eot_char;                     // shown at the end of the text
  std::int16_t reserved_1472;                // kept, not used (25 by default)
  std::int16_t ruler_char;                   // fill character of the ruler line
  std::int16_t redraw_chunk;                 // text rows drawn between checks for a waiting key
  std::int16_t keep_column;                  // vertical movement keeps its starting column
  std::int16_t wrap_cursor;                  // horizontal movement continues across line ends
  std::int16_t append_eof;                   // a ^Z is written after the text on save
  std::array<std::uint16_t, kColourSlots> colours;  // colour table for colour displays
  std::int16_t reserved_rows;                // reserved rows at the top of the screen
  std::uint16_t cursor_shape;                // cursor shape: start line high, end line low
  std::int16_t video_mode;                   // 3, or 99 for the 43/50-line mode
  std::int16_t screen_last_row;              // rows - 1, from the display at start-up
  std::int16_t screen_last_col;              // columns - 1, from the display at start-up
  char printer_name[20];                     // file or device printing writes to
  char temp_dir[40];                         // directory for temporary files; "" = TMP/TEMP
  char backup_dir[64];                       // directory for backups; "" = beside the file
  std::array<std::uint8_t, 40> reserved_1650;  // carried through load and save unchanged
  char help_path[64];                        // help file
  char lib_dir[64];                          // library directory for linking
  char include_dir[64];                      // include directory for compiling
  std::array<std::uint8_t, kLineKinds> line_rows;  // screen row of each line kind
  std::uint8_t reserved_1891;                // kept, not used
  std::array<std::array<std::uint8_t, 2>, kMenuCount - 1> menu_pos;  // column, row of menus 1-15
  std::array<std::uint8_t, 2> menu16_pos;    // column, row of menu 16
  std::array<std::uint8_t, 8> box_chars;     // menu box frame characters
  std::array<std::uint8_t, kKeyMapSize> key_map;  // command code of each control and extended key
  std::array<BufferPlace, kBufferCount> buffer_places;  // remembered cursor place per buffer
  std::int16_t last_buffer;                  // the buffer (0-4) current at exit
  char buffer_files[kBufferCount][kFileNameBytes];  // remembered file name per buffer; "" = none
};

// The live settings (built-in defaults until a settings file is loaded).
extern Settings settings;

// The built-in defaults: what `settings` holds before a file is loaded.
extern const Settings kDefaultSettings;

}  // namespace nib
