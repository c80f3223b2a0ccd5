// The commands that reshape text: case, tabs and spaces, shifting lines by
// a tab stop, refilling paragraphs between the margins and right-justifying
// a line's comment, with the blank trimming they share (the blank inserting
// is the text layer's insert_blanks, nib/text/editing.h).
//
// The range commands choose their part through choose_range and walk it
// from the cursor with the window left where it is; once the walk is done
// the cursor goes back to MARK_RETURN and the window is redrawn from the
// cursor's row down. Every walk polls check_interrupt once a line and stops
// where it is when it reports.
#pragma once

#include <cstdint>

namespace nib {

// The widest right margin (0-based) that refilling uses: a refilled line of
// that many columns and two newlines fills the 256-byte scratch line. A
// larger setting (the configuration program may write one) is taken as
// this.
constexpr int kMaxFormatMargin = 254;

// Deletes the blanks (spaces, tabs and the other white space but the
// newline) immediately before the cursor on its line; the cursor ends where
// they started.
void trim_blanks_before();

// From the cursor's line start to the end of the n characters from the
// cursor: right inserts a tab at the start of every line (empty ones too),
// left deletes one leading tab where there is one. Nothing for n <= 0 or an
// empty buffer.
void shift_lines(bool right, std::int32_t n);

// Walks n characters from the cursor; every run of the looked-for blank
// (spaces with to_tabs, else tabs) that ends inside them is replaced by
// blanks covering the same columns (tabs where they fit with to_tabs, else
// spaces); with to_tabs a run that does not reach the next tab stop stays.
void convert_tabs(std::int32_t n, bool to_tabs);

// Converts the letters of the n characters from the cursor to upper or
// lower case, across empty lines too; sets `modified`. Nothing for n <= 0.
void convert_case(std::int32_t n, bool upper);

// Command 15: moves the line's last comment (after "/*" or "//") to end at
// the right margin (column 78 when none is set), closing an unclosed "/*"
// comment with " */"; trailing blanks go. 1.
int justify_comment();

// Refills the n characters from the cursor between the margins: words
// joined with single blanks into lines that start at the left margin and
// end before the right one (at most kMaxFormatMargin), broken after
// punctuation or before a blank, each empty line of a paragraph end kept;
// the first line goes on from the cursor's column. Nothing when the left
// margin does not lie before the right one. When memory runs out, message
// 17 and the refill stops; the line that did not fit keeps its old text.
void reformat_range(std::int32_t n);

// The commands, each through the chooser with its default item: Lower,
// Upper (Word, keep_end 1), + and - (], 0), Format (Paragraph, 1; message
// 73 "Cannot format - margins not set" first unless the left margin lies
// before the right one), Spaces and tAbs (Line, 0). Each answers 1 when it
// ran, else the chooser's answer (0 or less).
int lower_command();
int upper_command();
int indent_command();
int outdent_command();
int format_command();
int tabs_to_spaces_command();
int spaces_to_tabs_command();

}  // namespace nib
