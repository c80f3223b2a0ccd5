// Deleting: characters, words and lines through the deletion buffer
// (Restore, in nib/commands, inserts the newest kept deletion again).
//
// The deletion buffer, oldest deletion first:
//
//   del_text                                   del_end
//   [ deletion 1 | deletion 2 | ... | newest ] 0 ...        (at most 9999 characters)
//   del_sizes.sizes: [ len 1, len 2, ..., len newest ]      (at most 99 entries)
//
// Making room drops deletion 1 (the text moves down over it) until the new
// one fits and fewer than 99 are kept.
#include <cstring>

#include "nib/text/char_class.h"
#include "nib/text/editing.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {
namespace {

std::int32_t stored() { return static_cast<std::int32_t>(text_state.del_end - text_state.del_text); }

void drop_oldest() {
  const std::int32_t oldest = text_state.del_sizes.sizes[0];
  // The byte after the stored text moves with it, so that it stays 0.
  std::memmove(text_state.del_text, text_state.del_text + oldest, static_cast<std::size_t>(stored() - oldest + 1));
  text_state.del_end -= oldest;
  for (int i = 1; i < text_state.del_sizes.count; ++i) text_state.del_sizes.sizes[static_cast<std::size_t>(i - 1)] = text_state.del_sizes.sizes[static_cast<std::size_t>(i)];
  --text_state.del_sizes.count;
}

// Room for a deletion of n characters, dropping the oldest ones as needed.
// false when n cannot be kept at all.
bool make_room(std::int32_t n) {
  if (n <= 0 || n >= kDeletionCapacity) return false;
  while (kDeletionCapacity - stored() <= n || text_state.del_sizes.count == DELETION_ENTRIES) drop_oldest();
  return true;
}

bool at_end() { return *current_buffer.cursor.ptr == '\0'; }

}  // namespace

void delete_saved(std::int32_t n) {
  if (make_room(n)) {
    text_delete(n, text_state.del_end);
    text_state.del_sizes.sizes[static_cast<std::size_t>(text_state.del_sizes.count++)] = n;
    text_state.del_end += n;
  } else {
    text_delete(n, nullptr);
  }
}

int delete_char() {
  if (at_end()) return 0;
  const bool joined = *current_buffer.cursor.ptr == '\n';
  delete_saved(1);
  if (joined) {
    redraw_rows(REDRAW_ADD, current_buffer.cursor_row, bottom_row());
  } else {
    redraw_cursor_line();
  }
  return 1;
}

int delete_word() {
  TextPos p = current_buffer.cursor;
  std::int32_t n = 0;
  for (; is_word_char(*p.ptr); ++n) pos_step(p, 1);
  // Then other characters, up to the first non-blank after a blank; never
  // the newline, never into the next word.
  for (bool passed_blank = false;; ++n) {
    const char c = *p.ptr;
    if (c == '\0' || c == '\n' || is_word_char(c) || (passed_blank && !is_blank(c))) break;
    passed_blank = passed_blank || is_blank(c);
    pos_step(p, 1);
  }
  if (n == 0) return delete_char();  // on a newline: the lines are joined
  delete_saved(n);
  redraw_cursor_line();
  return 1;
}

int delete_lines(int n) {
  if (at_end()) return 0;
  const EditBuffer& b = current_buffer;
  if (n == 0 && (text_col() == 0 || *b.cursor.ptr == '\n')) n = 1;
  TextPos p = b.cursor;
  std::int32_t count = 0;
  if (n == 0) {
    count = pos_rest_of_line(p) - 1;  // up to the newline, not with it
  } else {
    for (int i = 0; i < n && !at_text_end(p); ++i) count += pos_next_line(p);
  }
  delete_saved(count);
  clear_row_from_cursor();
  if (n >= 1) redraw_rows(REDRAW_MARK, b.cursor_row, bottom_row());
  return 1;
}

}  // namespace nib
