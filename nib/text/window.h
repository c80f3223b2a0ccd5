// The text window as the buffers see it: the cursor's goal column and its
// column fix-up, jumps with window placement, and the lazy redraw of text
// rows.
#pragma once

#include <cstdint>

#include "nib/text/text_store.h"

namespace nib {

// The text column vertical moves try to keep.
extern std::int16_t goal_col;

// Places the cursor on its current line at goal_col (on a tab that spans
// it, or at the line end when the line is shorter) and scrolls horizontally
// so that it is in the window.
void cursor_to_goal();

// After the cursor was put at a line start: cursor_col and goal_col 0, and
// the window scrolled back to column 0 (with a full redraw) if it was not.
void cursor_home_col();

// Moves the cursor to `p`, whose line is `line_delta` lines from the
// cursor's line, and places the window around it (the target 12 rows below
// the top when it was below the window).
void goto_pos(TextPos p, std::int32_t line_delta);

// Moves the cursor to 0-based line `line` (clamped to the text), keeping its
// column where the line allows. An empty buffer does nothing.
void goto_line(std::int32_t line);

// Lazy redraw of text rows first..last: mode 3 only records the range; 2
// draws until a key is waiting; 0 and 1 draw (1 always finishes).
void redraw_rows(int mode, int first, int last);

// Marks every row of the text window for drawing and draws it (mode 2).
void redraw_window();

}  // namespace nib
