// The text window: the cursor's text position, offset, screen row and
// window column kept consistent; moves by characters, words, lines, screens
// and jumps to lines and offsets, with the window placed around the cursor;
// tabs as columns; vertical and horizontal scrolling; and the lazy redraw of
// text rows that yields to a waiting key.
//
// Everything works on the current buffer (`current_buffer`, nib/base/
// edit_buffer.h): `cursor`, `cursor_offset`, `top`, `top_line`,
// `cursor_row`, `cursor_col` and `left_col`. The cursor's line is
// top_line + (cursor_row - window_top_row); its text column is
// cursor_col + left_col. The window's rows are window_top_row to
// settings.screen_last_row, its columns 0 to settings.screen_last_col.
//
// Columns: a character takes one column, a tab runs to the next multiple of
// the tab width (a tab at text column 3, width 8, covers columns 3 to 7).
#pragma once

#include <cstdint>

#include "nib/text/text_store.h"

namespace nib {

// Tab widths: settings.tab_width from 1 to kMaxTabWidth; any other value
// means kDefaultTabWidth.
constexpr int kDefaultTabWidth = 8;
constexpr int kMaxTabWidth = 40;

// The goal column, the draw counts and the pending redraw rows are
// text_state's (nib/text/text_state.h).

// ---------------------------------------------------------------------------
// Column and cursor primitives. Each keeps every field above consistent and
// scrolls the window so that the cursor stays in it; nothing is reported.

// Steps over the character under the cursor. 1; 0 at a '\n' or the end of
// the text (nothing changes).
int cursor_right();

// Steps back one character on the same line. 1; 0 at text column 0.
int cursor_left();

// One line down or up, on goal_col. 1; 0 when there is no line below (the
// cursor never moves onto the empty position after a final newline this
// way, though on the bottom row the window still scrolls by one line) or
// above (the start of the text).
int cursor_down();
int cursor_up();

// Places the cursor on its line at goal_col: on the character that covers
// it (on a tab that spans it), or at the line end when the line is shorter.
// With settings.keep_column on, goal_col first becomes the current column.
void cursor_to_goal();

// After the cursor was put at a line start: cursor_col and goal_col 0, and
// left_col 0 (the ruler rebuilt and every row marked) if it was not.
void cursor_home_col();

// Moves the window up to n lines towards the start (scroll_back) or the end
// (scroll_forward) of the text; a cursor pushed out of the window moves
// with it. The window's top line is never the empty position after a final
// newline.
void scroll_back(int n);
void scroll_forward(int n);

// Word moves within the line: word_left to the first character of the word
// (or run of symbols) before the cursor, word_right to the start of the
// next one. 1 when the cursor moved, 0 when it could not.
int word_left();
int word_right();

// ---------------------------------------------------------------------------
// Jumps. The target line is placed in the window as follows: a line above
// the window becomes the top row; a line below it is shown 12 rows below the
// top (fewer when the text has fewer lines above it); a line inside it
// stays on its row.

// Moves the cursor to offset x (clamped to 0 .. length - 1: never onto the
// end of the text). An empty buffer does nothing.
void goto_offset(std::int32_t x);

// Moves the cursor to the start of 0-based line `line`, then right along it
// as far as the cursor's column was. A line beyond the last newline counts
// as the line that ends with it; exactly one past it is the line after the
// last newline; below 0 is line 0. An empty buffer does nothing.
void goto_line(std::int32_t line);

// goto_line(line), then right along the line up to text column `column`
// (or the line's end): the cursor onto the character a mouse click shows.
void goto_line_column(std::int32_t line, std::int32_t column);

// Draws the rows that wait (redraw_rows(REDRAW_PENDING, 0, 0)), for key
// input while no key does.
void draw_pending_rows();

// Moves the cursor to `p`, whose line is `line_delta` lines from the
// cursor's line (as pos_seek counts it), keeping p's column.
void goto_pos(TextPos p, std::int32_t line_delta);
// The same for a caller that knows p's offset, `p_offset`: nothing walks
// the chunk list to count it (a search far into a long text).
void goto_pos(TextPos p, std::int32_t p_offset, std::int32_t line_delta);

// ---------------------------------------------------------------------------
// Line commands, each the whole of its command (result: the command's).

int line_start();           // start of the line
int line_end();             // end of the line
int window_top();           // first character of the window's top line
int window_bottom();        // down to the bottom row (as far as lines go)
int text_start();           // start of the text, window redrawn
int text_end();             // last character of the text
int page_up();              // scroll_back by settings.page_lines
int page_down();            // scroll_forward by settings.page_lines
// With settings.wrap_cursor on, left at column 0 goes to the end of the line
// above, right at a line end to the start of the line below, word left at
// column 0 to the end of the line above, word right on a '\n' to the start
// of the line below. 1 when the cursor moved, else 0.
int left_wrap();
int right_wrap();
int word_left_wrap();
int word_right_wrap();
// The window one line towards the start (the text moves down) or the end
// (the text moves up); the cursor keeps inside it. 1, or 0 when the window
// is already at the start, or at the end of the text.
int scroll_line_back();
int scroll_line_forward();

// ---------------------------------------------------------------------------
// Drawing.

// Redraw modes of redraw_rows.
constexpr int REDRAW_PENDING = 0;  // draw the pending rows; stop while a key waits
constexpr int REDRAW_FINISH = 1;   // draw the pending rows to the end
constexpr int REDRAW_ADD = 2;      // add first..last to the pending rows, then as REDRAW_PENDING
constexpr int REDRAW_MARK = 3;     // add first..last to the pending rows only

// The lazy redraw. Modes REDRAW_ADD and REDRAW_MARK widen the pending range
// by rows first..last. The drawing modes then draw the pending rows in order;
// once settings.redraw_chunk rows have been drawn in this call and
// pending_key is nonzero (a key is waiting, or output is suppressed), every
// mode but REDRAW_FINISH stops, leaving the rest pending for a later call.
// A range that is done is cleared and the status line refreshed.
void redraw_rows(int mode, int first, int last);

// Marks every row of the text window and draws them (REDRAW_ADD).
void redraw_window();

// 1 while text rows wait to be redrawn.
int text_rows_pending();

// Draws the line that starts at `p` on the logical cursor's row, the
// character at p in screen column `col` (-left_col for a whole row), `x`
// being p's offset: tabs as the tab display character and spaces, the line
// end and the text end as their display characters, then the row cleared;
// text inside the marked block in COL_BLOCK when highlighting is on; columns
// left of the window are passed but not drawn, text past the right column
// is passed. Leaves `p` at the next line's start and answers the characters
// passed. Polls the keyboard into pending_key when it is 0.
std::int32_t draw_line(TextPos& p, int col, std::int32_t x);

// Draws the cursor's line from the cursor to the row's end.
std::int32_t redraw_cursor_line();

// Draws `ch` at the logical cursor in the attribute the character at the
// cursor has on screen (COL_BLOCK inside a highlighted block, else
// COL_TEXT), then selects COL_TEXT.
void draw_char_here(int ch);

// After the cursor's line was cut at the cursor (a line split, a deletion to
// the line's end): the cursor's row cleared from the cursor on, and the
// end-of-line display character drawn at the cursor, in the attribute the
// cursor's character has on screen; then COL_TEXT is selected.
void clear_row_from_cursor();

// The window's screen contents after the window moved n lines towards the
// end (the rows move up) or the start (down): moved on screen, and the rows
// uncovered redrawn (REDRAW_ADD); a move beyond settings.scroll_limit, or of
// more than one line while a key waits, redraws the whole window instead.
void scroll_window(int n, bool towards_end);

// Where drawing from offset x starts relative to the marked block: 0 no
// highlighting (off, block empty or reversed, x after the block end, or the
// block starts more than a window of characters after x), 1 x at or before
// the block start, 2 x inside the block (COL_BLOCK is then selected).
int block_highlight_state(std::int32_t x);

// Rebuilds the tab ruler (LINE_RULER): 80 ruler characters with the tab
// display character on each window column whose text column is a tab stop,
// and marks its row for drawing.
void build_ruler();

}  // namespace nib
