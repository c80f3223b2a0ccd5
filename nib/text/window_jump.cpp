// Jumps with window placement, and the line commands built from the cursor
// primitives.
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

namespace {

constexpr int kRowsAboveTarget = 12;  // a target below the window is shown this far below its top

// The cursor, just moved to a place `line_delta` lines from where its line
// was: back to its line start, the window placed around that line, then
// right again along the line.
void place_cursor_line(std::int32_t line_delta) {
  EditBuffer& b = current_buffer;
  const std::int32_t n = pos_line_start(b.cursor);
  b.cursor_offset -= n;
  cursor_home_col();
  const std::int32_t r = line_delta + (b.cursor_row - top_row());
  if (r < 0) {
    b.top = b.cursor;
    b.top_line += r;
    b.cursor_row = top_row();
    scroll_window(static_cast<int>(-r), false);
  } else if (r > bottom_row() - top_row()) {
    b.top = b.cursor;
    int above = 0;
    while (above < kRowsAboveTarget && !at_text_start(b.top)) {
      pos_step(b.top, -1);
      pos_line_start(b.top);
      ++above;
    }
    b.top_line += r - above;
    b.cursor_row = top_row() + above;
    scroll_window(static_cast<int>(r - above), true);
  } else {
    b.cursor_row = top_row() + r;
  }
  for (std::int32_t i = 0; i < n && cursor_right(); ++i) {
  }
}

}  // namespace

void goto_pos(TextPos p, std::int32_t line_delta) {
  EditBuffer& b = current_buffer;
  b.cursor_offset += pos_distance(p, b.cursor);
  b.cursor = p;
  place_cursor_line(line_delta);
}

void goto_pos(TextPos p, std::int32_t p_offset, std::int32_t line_delta) {
  EditBuffer& b = current_buffer;
  b.cursor_offset = p_offset;
  b.cursor = p;
  place_cursor_line(line_delta);
}

void goto_offset(std::int32_t x) {
  EditBuffer& b = current_buffer;
  if (b.length == 0) return;
  if (x < 0) x = 0;
  if (x > b.length - 1) x = b.length - 1;
  const std::int32_t d = pos_seek(b.cursor, b.cursor_offset, x);
  b.cursor_offset = x;
  place_cursor_line(d);
}

void goto_line(std::int32_t line) {
  EditBuffer& b = current_buffer;
  if (b.length == 0) return;
  std::int32_t newlines = 0;
  for (const TextChunk* c = b.first_chunk; c != nullptr; c = c->next) newlines += c->line_count;
  if (line > newlines) line = newlines - 1;
  if (line < 0) line = 0;
  TextPos target{b.first_chunk, b.first_chunk->text};
  if (line > 0) {
    // The chunk that holds the line-th newline, then the newline in it.
    std::int32_t seen = 0;
    while (seen + target.chunk->line_count < line) {
      seen += target.chunk->line_count;
      target.chunk = target.chunk->next;
    }
    target.ptr = target.chunk->text;
    while (seen < line) {
      if (*target.ptr++ == '\n') ++seen;
    }
    normalise(target);
  }
  goto_pos(target, line - (b.top_line + (b.cursor_row - top_row())));
}

void goto_line_column(std::int32_t line, std::int32_t column) {
  goto_line(line);
  while (current_buffer.cursor_col + current_buffer.left_col < column && cursor_right()) {
  }
}

int line_start() {
  current_buffer.cursor_offset -= pos_line_start(current_buffer.cursor);
  cursor_home_col();
  return 1;
}

int line_end() {
  while (cursor_right()) {
  }
  return 1;
}

int window_top() {
  EditBuffer& b = current_buffer;
  b.cursor_offset += pos_distance(b.top, b.cursor);
  b.cursor = b.top;
  b.cursor_row = top_row();
  cursor_home_col();
  return 1;
}

int window_bottom() {
  while (current_buffer.cursor_row < bottom_row() && cursor_down()) {
  }
  return 1;
}

int text_start() {
  EditBuffer& b = current_buffer;
  b.cursor = TextPos{b.first_chunk, b.first_chunk->text};
  normalise(b.cursor);
  b.top = b.cursor;
  b.top_line = 0;
  b.cursor_offset = 0;
  b.cursor_row = top_row();
  cursor_home_col();
  redraw_window();
  return 1;
}

int text_end() {
  goto_offset(current_buffer.length - 1);
  return 1;
}

// The wrapping forms move to the neighbouring line only when there is one:
// at the first or last line they leave the cursor where it is.
int left_wrap() {
  if (cursor_left()) return 1;
  if (!settings.wrap_cursor || !cursor_up()) return 0;
  line_end();
  return 1;
}

int right_wrap() {
  if (cursor_right()) return 1;
  if (!settings.wrap_cursor || !cursor_down()) return 0;
  line_start();
  return 1;
}

int word_left_wrap() {
  if (settings.wrap_cursor && text_col() == 0) {
    if (!cursor_up()) return 0;
    line_end();
    return 1;
  }
  return word_left();
}

int word_right_wrap() {
  if (settings.wrap_cursor && *current_buffer.cursor.ptr == '\n') {
    if (!cursor_down()) return 0;
    line_start();
    return 1;
  }
  return word_right();
}

}  // namespace nib
