// Vertical scrolling: the window moved by lines or pages, with the cursor
// kept inside it, and the screen contents moved to match.
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

namespace {

// Moves `p` to the start of the line before its own. 0 at the first line.
int to_previous_line(TextPos& p) {
  pos_line_start(p);
  if (at_text_start(p)) return 0;
  pos_step(p, -1);
  pos_line_start(p);
  return 1;
}

// Moves `p` over the newline that ends its line, onto the next line's start
// (which may be the end of the text). The characters passed, or 0 on the
// last line (p unchanged).
std::int32_t cross_newline(TextPos& p) {
  TextPos q = p;
  const std::int32_t rest = pos_rest_of_line(q) - 1;
  if (*q.ptr != '\n') return 0;
  pos_step(q, 1);
  p = q;
  return rest + 1;
}

// Moves `p` to the start of the next line, unless that is the end of the
// text. 1 moved, 0 not (p unchanged).
int to_next_line(TextPos& p) {
  TextPos next = p;
  pos_next_line(next);
  if (at_text_end(next)) return 0;
  p = next;
  return 1;
}

}  // namespace

void scroll_back(int n) {
  EditBuffer& b = current_buffer;
  int moved = 0;
  while (moved < n && to_previous_line(b.top)) {
    --b.top_line;
    ++b.cursor_row;
    ++moved;
  }
  if (b.cursor_row > bottom_row()) {
    for (int i = 0; i < moved; ++i) {
      b.cursor_offset -= pos_line_start(b.cursor) + 1;
      pos_step(b.cursor, -1);
      --b.cursor_row;
    }
    cursor_to_goal();
  }
  scroll_window(moved, false);
}

void scroll_forward(int n) {
  EditBuffer& b = current_buffer;
  int moved = 0;
  while (moved < n && to_next_line(b.top)) {
    ++b.top_line;
    --b.cursor_row;
    ++moved;
  }
  if (b.cursor_row < top_row()) {
    for (int i = 0; i < moved; ++i) {
      const std::int32_t passed = cross_newline(b.cursor);
      if (passed == 0) break;  // the last line
      b.cursor_offset += passed;
      ++b.cursor_row;
    }
    cursor_to_goal();
  }
  scroll_window(moved, true);
}

int page_up() {
  scroll_back(settings.page_lines);
  return 1;
}

int page_down() {
  scroll_forward(settings.page_lines);
  return 1;
}

int scroll_line_back() {
  EditBuffer& b = current_buffer;
  if (at_text_start(b.top)) return 0;
  if (b.cursor_row >= bottom_row()) cursor_up();
  to_previous_line(b.top);
  --b.top_line;
  ++b.cursor_row;
  scroll_window(1, false);
  return 1;
}

int scroll_line_forward() {
  EditBuffer& b = current_buffer;
  if (b.cursor_row <= top_row() && !cursor_down()) return 0;
  // The top line stays a real line: never the empty one after a final newline.
  if (!to_next_line(b.top)) return 0;
  ++b.top_line;
  --b.cursor_row;
  scroll_window(1, true);
  return 1;
}

void scroll_window(int n, bool towards_end) {
  if (n == 0) return;
  if (screen.pending_key == 0) screen.pending_key = poll_typed_key();
  if (n > settings.scroll_limit || (n > 1 && screen.pending_key != 0)) {
    redraw_window();
    return;
  }
  set_attribute(colour(COL_TEXT));
  if (towards_end) {
    scroll_window_up(n);
    int first = text_state.redraw_first != 0 ? text_state.redraw_first - n : bottom_row() - n + 1;
    redraw_rows(REDRAW_ADD, first < top_row() ? top_row() : first, bottom_row());
  } else {
    scroll_window_down(n);
    int last = text_state.redraw_first != 0 ? text_state.redraw_last + n : top_row() + n - 1;
    redraw_rows(REDRAW_ADD, top_row(), last > bottom_row() ? bottom_row() : last);
  }
}

}  // namespace nib
