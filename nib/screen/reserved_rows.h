// The reserved rows at the top of the screen and the one-line displays
// ("line kinds", LineKind in settings.h) that share them: the menu bar or
// banner, the menu help, the status line, messages, the prompt, the ruler
// and the compiler lines. Each kind has an 80-character text buffer and a
// configured row (settings.line_rows, 255: never shown). The line manager
// decides which kind owns each reserved row and redraws rows whose owner's
// text changed, yielding to a waiting key; its pass also draws the error box
// (error_box.h). Also here: the save area of the message row, and writing
// text with the highlighting of the bar and the status line.
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/settings.h"

namespace nib {

constexpr int kLineChars = 80;          // characters a line kind's text holds
constexpr std::uint8_t kNoOwner = 255;  // row_owner of a row no kind owns
constexpr int kRowSlots = 256;          // every row a kind can be configured to

// The text buffer of each line kind (80 characters and the terminator).
extern std::array<std::array<char, kLineChars + 1>, kLineKinds> line_text;
// For each row, the kind that owns it, or kNoOwner; only the reserved rows
// (0 to reserved_rows - 1) are ever drawn.
extern std::array<std::uint8_t, kRowSlots> row_owner;
// For each row, nonzero when the screen shows its owner's text.
extern std::array<std::uint16_t, kRowSlots> row_valid;
// Whether the status line is drawn: screen.status_enabled
// (nib/screen/screen_state.h).

// The texts of the bar row.
extern const char kMenuBarText[];  // "File Move Edit ... 1 2 3 4 5"
extern const char kTitleText[];    // the banner, when the bar is not permanent
extern const char kVersionLabel[]; // "NIB V3.00", at column 71 beside the permanent bar
constexpr int kVersionLabelCol = 71;

// Every row unowned and invalid, every text empty, no error box, no saved
// message row, the status line enabled (start-up).
void init_reserved_rows();

// Copies `text` (cut to 80 characters) into the text buffer of `kind`. The
// caller touches the kind when the row is to show it.
void set_line_text(int kind, const char* text);

// Puts the menu bar text (menubar_mode) or the banner into the bar kind.
void set_bar_text();

// Makes `kind` the owner of its row and marks the row for drawing. Returns
// the claim to hand to release_line: the kind in the low byte, the row's
// previous owner in the high byte (0xFF: none, or the kind has no row).
int claim_line(int kind);

// Gives the row of a claim back to its previous owner (an earlier owner of
// none leaves the row with the releasing kind) and marks it for drawing. A
// claim of -1 is ignored, as is a kind without a row.
void release_line(int claim);

// After the text of `kind` changed: marks its row for drawing if the kind
// owns it, and takes the row if nobody does. A kind without a row: nothing.
void touch_line(int kind);

// Marks every reserved row for drawing.
void invalidate_reserved_rows();

// Draws every reserved row whose owner's text is not on the screen, and the
// "NIB V3.00" label and the error box when due; leaves the hardware cursor
// at the edit cursor. 1 when every row was drawn; 0 when the pass stopped
// early because a key was waiting (it is kept as pending_key, the rows left
// stay marked) or while output is held back (pending_key set).
int redraw_lines();

// Writes `s` at the logical cursor in the current attribute. Returns the
// characters written.
int draw_text(const char* s);
// As draw_text; in the bar or status attribute, with the highlighting of
// upper-case letters and symbols (bar) or of all but the numbers (status).
int draw_highlighted(const char* s);
// As draw_text, with the menu bar's highlighting in any attribute: upper-case
// letters and symbols in the box colour (the pull-down items' hot letters).
int draw_hot_letters(const char* s);

// The 80 cells of message_row: saved before a message covers them (a row
// already saved is put back first, so a second message saves the text, not
// the first message) and put back when it goes.
void save_message_row();
void restore_message_row();

// Puts the logical cursor at the edit cursor (current buffer's cursor_col,
// cursor_row), the hardware cursor too when it is shown.
void place_edit_cursor();

}  // namespace nib
