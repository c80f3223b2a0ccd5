// The part-of-buffer chooser: the one dialogue through which every range
// command (Write, Print, Yank, Delete part of the buffer, Lower, Upper, +,
// -, Format, Spaces, tAbs) lets the user pick the part it works on, and the
// bracket matcher that the chooser's "]" range and the "[" command use.
//
// A range command:
//   std::int32_t n = choose_range(RANGE_TAG, 0, 1);
//   if (n <= 0) { goto_offset(current_buffer.marks[MARK_RETURN]); return n; }
//   ... work on the n characters from the cursor ...
//   goto_offset(current_buffer.marks[MARK_RETURN]);
// Answering n when it is 0 or less lets the menu bar move on sideways when
// the list was a pull-down of the bar left with Right or Left.
#pragma once

#include <cstdint>

#include "nib/commands/commands_state.h"

namespace nib {

// The items of the part-of-buffer list (menus 6 and 16), in menu order.
enum RangeItem : int {
  RANGE_WORD = 0,         // "Word": the word at the cursor and the blanks after it
  RANGE_END_OF_LINE = 1,  // "End of line": to the line's newline, not included
  RANGE_LINE = 2,         // "Line": the whole line with its newline
  RANGE_PARAGRAPH = 3,    // "Paragraph": through the next two newlines in a row
  RANGE_BLOCK = 4,        // "Block": the marked block
  RANGE_TAG = 5,          // "Tag": between the cursor and the TAG
  RANGE_BRACE = 6,        // "]": to the } closing the brace level the cursor is in
  RANGE_ALL = 7,          // "All buffer": the whole text
  RANGE_LINES = 8,        // "No of lines": through the n-th newline after the cursor
};
constexpr int kRangeItems = 9;

// The answer the "No of lines" prompt offers:
// commands_state.line_count_default (nib/commands/commands_state.h).

// Shows the part-of-buffer list with item `default_item` highlighted and
// computes the range chosen.
//   as_popup  1: the pop-up (menu 16) beside the innermost open pull-down,
//             when one is open; otherwise, and with 0, the list drops down
//             under the menu bar's Delete item (menu 6), and the choice
//             comes back here (nothing is deleted for it). Delete part of
//             the buffer passes 0, every other range command 1.
//   keep_end  0: MARK_RETURN is the cursor's offset before the call;
//             1: MARK_RETURN is the range's end, so that it follows the
//             command's edits of the range.
// Sets MARK_RETURN first, then puts the cursor at the start of the range.
// Result: the range's length; 0 or less when the user left the list (the
// menu's result: 0, or MENU_GO_RIGHT / MENU_GO_LEFT from a pull-down of the
// bar left sideways), cancelled the "Number of lines" prompt or answered
// it with 0 or less, or the range is empty; 0 after message 21 "Block end
// before start" for an empty or reversed block. The caller goes back to
// MARK_RETURN when it is done, also after a result of 0 or less.
std::int32_t choose_range(int default_item, int keep_end, int as_popup);

// The cursor back to MARK_RETURN, as every range command ends (also after a
// result of 0 or less); nothing when it is there already, which also keeps
// a cursor on the end of the text, where no jump lands.
void back_to_return_mark();

// Moves the cursor to the bracket that matches `c`: ( [ { search forward
// for their partner, ) ] } backward, any other character forward for the }
// closing the current brace level. The character under the cursor is not
// examined; nesting of the same kind is counted. 1 when found (the cursor
// is on it); 0 when the text ended first or a Ctrl-Break or device error
// stopped the search (message 39 or 86 shown): the cursor has not moved.
int match_bracket(int c);

// Command 83 "[": match_bracket on the character under the cursor. Its
// result.
int match_bracket_command();

}  // namespace nib
