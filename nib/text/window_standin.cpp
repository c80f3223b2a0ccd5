// STAND-IN until the text window is built: the cursor and window fields are
// kept consistent as the real window code keeps them (columns with tabs,
// horizontal scroll, window placement after a jump), but nothing is drawn;
// full redraws and clears are noted in the stand-in log.
#include <algorithm>
#include <string>

#include "nib/config/settings.h"
#include "nib/files/edit_buffer.h"
#include "nib/files/standin_log.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"

namespace nib {

std::int16_t goal_col = 0;

namespace {

int tab_width() { return settings.tab_width > 0 ? settings.tab_width : 8; }
int last_row() { return settings.screen_last_row > 0 ? settings.screen_last_row : 24; }
int last_col() { return settings.screen_last_col > 0 ? settings.screen_last_col : 79; }

void mark_all_rows() { redraw_rows(3, window_top_row, last_row()); }

// Brings cursor_col into the window by whole scroll steps.
void scroll_horizontally() {
  EditBuffer& b = current_buffer;
  int step = settings.hscroll_step > 0 ? settings.hscroll_step : 16;
  int shift = 0;
  if (b.cursor_col < 0) {
    shift = -std::min((-b.cursor_col / step + 1) * step, static_cast<int>(b.left_col));
  } else if (b.cursor_col > last_col()) {
    shift = ((b.cursor_col - last_col() - 1) / step + 1) * step;
  }
  if (shift == 0) return;
  b.cursor_col = static_cast<std::int16_t>(b.cursor_col - shift);
  b.left_col = static_cast<std::int16_t>(b.left_col + shift);
  mark_all_rows();
}

// Walks the cursor's line from its start: stops at the line end or, with
// `goal` >= 0, on the character covering column `goal`; with `steps` >= 0
// after that many characters. Leaves the cursor there and returns its column.
int walk_line(int goal, std::int32_t steps) {
  EditBuffer& b = current_buffer;
  b.cursor_offset -= pos_line_start(b.cursor);
  int col = 0;
  for (std::int32_t i = 0; steps < 0 || i < steps; ++i) {
    char c = *b.cursor.ptr;
    if (c == '\n' || c == '\0') break;
    int end = c == '\t' ? (col / tab_width() + 1) * tab_width() : col + 1;
    if (goal >= 0 && end > goal) break;
    pos_step(b.cursor, 1);
    ++b.cursor_offset;
    col = end;
  }
  return col;
}

void place_at_column(int col) {
  current_buffer.cursor_col = static_cast<std::int16_t>(col - current_buffer.left_col);
  scroll_horizontally();
}

}  // namespace

void cursor_to_goal() { place_at_column(walk_line(goal_col, -1)); }

void cursor_home_col() {
  EditBuffer& b = current_buffer;
  b.cursor_col = 0;
  goal_col = 0;
  if (b.left_col != 0) {
    b.left_col = 0;
    mark_all_rows();
  }
}

void goto_pos(TextPos p, std::int32_t line_delta) {
  EditBuffer& b = current_buffer;
  b.cursor_offset += pos_distance(p, b.cursor);
  b.cursor = p;
  std::int32_t n = pos_line_start(b.cursor);
  b.cursor_offset -= n;
  cursor_home_col();
  std::int32_t r = line_delta + (b.cursor_row - window_top_row);
  if (r < 0 || r > last_row() - window_top_row) {
    b.top = b.cursor;
    std::int32_t above = 0;
    if (r > 0) {
      // Show the target 12 rows below the window top when the text allows.
      for (; above < 12 && (b.top.chunk->prev != nullptr || b.top.ptr != b.top.chunk->text); ++above) {
        pos_step(b.top, -1);
        pos_line_start(b.top);
      }
    }
    b.top_line += r - above;
    b.cursor_row = static_cast<std::int16_t>(window_top_row + above);
    mark_all_rows();
  } else {
    b.cursor_row = static_cast<std::int16_t>(window_top_row + r);
  }
  int col = walk_line(-1, n);
  goal_col = static_cast<std::int16_t>(col);
  place_at_column(col);
}

void goto_line(std::int32_t line) {
  EditBuffer& b = current_buffer;
  if (b.length == 0) return;
  std::int32_t newlines = 0;
  for (TextChunk* c = b.first_chunk; c != nullptr; c = c->next) newlines += c->line_count;
  if (line > newlines) line = newlines - 1;
  if (line < 0) line = 0;
  TextPos target{b.first_chunk, b.first_chunk->text};
  std::int32_t seen = 0;
  while (seen + target.chunk->line_count < line) {
    seen += target.chunk->line_count;
    target.chunk = target.chunk->next;
    target.ptr = target.chunk->text;
  }
  while (seen < line) {
    if (*target.ptr == '\n') ++seen;
    ++target.ptr;
  }
  normalise(target);
  std::int32_t here = b.top_line + (b.cursor_row - window_top_row);
  goto_pos(target, line - here);
}

void redraw_rows(int mode, int, int) {
  if (mode != 3) standin_note_here("redraw");
}

void redraw_window() { redraw_rows(2, window_top_row, last_row()); }


}  // namespace nib
