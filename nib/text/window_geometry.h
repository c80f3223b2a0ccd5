// Geometry helpers shared by the text window's files: the window's rows and
// columns, tab stops and the cursor's text column.
#pragma once

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"

namespace nib {

constexpr int kRulerWidth = 80;      // the ruler line is always 80 characters

inline int tab_width() {
  const int w = settings.tab_width;
  return w >= 1 && w <= kMaxTabWidth ? w : kDefaultTabWidth;
}
inline int top_row() { return screen.window_top_row; }
inline int bottom_row() { return settings.screen_last_row; }
inline int right_col() { return settings.screen_last_col; }

// The column after a tab that starts at text column `col`.
inline int tab_end(int col) { return (col / tab_width() + 1) * tab_width(); }

inline int text_col() { return current_buffer.cursor_col + current_buffer.left_col; }

// 1 when `p` is the first character of the text.
inline bool at_text_start(const TextPos& p) { return p.chunk->prev == nullptr && p.ptr == p.chunk->text; }

// 1 when `p` is the end of the text (p is normal).
inline bool at_text_end(const TextPos& p) { return *p.ptr == '\0'; }

// Brings cursor_col into the window by whole scroll steps; when left_col
// changes, the cursor line is redrawn from the cursor, the ruler rebuilt and
// every row marked.
void scroll_horizontally();

// Marks every row of the window for redraw (REDRAW_MARK).
void mark_all_rows();

}  // namespace nib
