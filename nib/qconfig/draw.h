// Drawing for qconfig: text in one attribute at a place, through the display
// driver, and its own fixed colours (it must stay readable whatever colours
// the file being edited holds).
#pragma once

#include <string_view>

namespace nib::qconfig {

constexpr int kAttrNormal = 0x07;
constexpr int kAttrTitle = 0x1F;
constexpr int kAttrChosen = 0x70;
constexpr int kAttrNote = 0x0E;

constexpr int kFirstRow = 3;   // the first row of a page's list
constexpr int kHelpRow = 22;   // what the chosen field is
constexpr int kNoteRow = 23;   // the answer to the last key
constexpr int kKeysRow = 24;   // the keys

// `text` at row, col in attribute `attr`, cut or padded with blanks to
// `width` cells (0: as long as it is); control codes show as '.'.
void text_at(int row, int col, int attr, std::string_view text, int width = 0);

// Blanks over rows first..last.
void clear_rows(int first, int last);

}  // namespace nib::qconfig
