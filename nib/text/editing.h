// Typing and deleting in the current buffer: characters typed in insert or
// overtype mode with word wrap at the right margin, Enter with auto-indent,
// Tab, opening a line, deleting characters, words and lines, and the
// deletion buffer whose newest entries Restore puts back.
//
// Word wrap is on while settings.right_margin > settings.left_margin (both
// 0-based; a right margin of 0 is "not set"). Every change goes through
// text_insert and text_delete; the screen follows through the text window's
// redraws (nib/text/window.h).
//
// The deletion buffer (del_text, del_end, del_sizes in text_store.h) keeps up
// to 99 deletions, 9999 characters in all, oldest first; a new one pushes
// out the oldest until it fits. A deletion of 10000 or more characters is
// made but not kept. It is shared by all five buffers.
#pragma once

#include <cstdint>
#include <string>

namespace nib {

constexpr std::int32_t kDeletionCapacity = 10000;  // a deletion this long or longer is not kept

// Every function here works at the current buffer's cursor and tells the
// user nothing except message 18 "No more room for text buffer" when an
// insertion ran out of memory (what fitted stays inserted).

// A typed character (the main loop, and Graphic). In overtype mode over a
// character that is neither a newline nor the end of the text, it replaces
// that character; otherwise insert_wrapped. The cursor ends after it.
void type_char(int ch);

// Inserts `ch` with word wrap: at or beyond the right margin a blank breaks
// the line there (and is dropped), any other character first moves the word
// being typed to a new line indented to the left margin (a word that starts
// at column 0 is not broken). The cursor ends after the character.
void insert_wrapped(int ch);

// Inserts `ch` (a newline in use) at the cursor, the cursor staying in front
// of it; the rest of the row is cleared and the rows below marked for
// redraw.
void insert_newline_here(int ch);

// The blanks that fill `columns` columns from text column `col`, appended to
// `out`: with `tabs`, a tab when the next tab stop is within reach and one
// per whole tab width after it, then spaces. More than kBlanksAtOnce columns
// go in parts of that many, each filled the same way.
constexpr std::int32_t kBlanksAtOnce = 256;
void append_blanks(std::string& out, std::int32_t col, std::int32_t columns, bool tabs);

// Inserts the blanks of append_blanks at the cursor's column (message 18
// when they do not fit), redraws the line and moves the cursor past them.
void insert_blanks(std::int32_t columns, bool tabs);

// Inserts blanks for the left margin's columns from the cursor's column
// (tabs where whole tab stops fit, then spaces); the cursor moves past them.
void indent_to_margin();

// The deletions: each deletes through the deletion buffer and redraws what
// changed; 1, or 0 at the end of the text (nothing deleted).

// The character at the cursor (115). A deleted newline (two lines joined)
// redraws the rows below.
int delete_char();

// The word at the cursor (117): its word characters, then other characters
// up to the first non-blank after a blank; never a newline. On a newline
// (nothing to delete) it joins the lines as delete_char.
int delete_word();

// n = 0: from the cursor to its line's end, not the newline; at text column
// 0 or on a newline the whole line with its newline instead. n >= 1: the
// rest of the line and n - 1 lines after it.
int delete_lines(int n);

// Deletes n characters at the cursor (no more than follow it), keeping them
// in the deletion buffer when 1 <= n < 10000.
void delete_saved(std::int32_t n);

// Overtype mode over a character of a line (not its newline, not the text's
// end): typing and Tab then write over or move along the text.
bool over_text();

// Enter's move: the cursor to the start of the next line, which may be the
// empty line after the text's final newline (where the arrow keys never
// go). 0 when there is no next line: the cursor is at its line's start.
int enter_next_line();

}  // namespace nib
