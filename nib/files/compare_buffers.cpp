// Comparing two buffers from their cursors.
#include "nib/files/buffers.h"
#include "nib/screen/key_input.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"

namespace nib {

int compare_buffers(int other) {
  if (other < 0 || other >= BUFFER_COUNT || other == current_index) return -1;
  TextPos a = buffer_slots[other].cursor;
  TextPos b = current_buffer.cursor;
  std::int32_t newlines = 0;
  for (;;) {
    char c = *a.ptr;
    if (c == '\0' || c != *b.ptr) break;
    pos_step(a, 1);
    pos_step(b, 1);  // b is not at its end: its character equals c
    if (c == '\n') {
      if (check_interrupt()) return 0;
      ++newlines;
    }
  }
  // Both cursors move with the status line quiet in between.
  bool quieted = screen.pending_key == 0;
  if (quieted) screen.pending_key = -1;
  int comparing = current_index;
  select_buffer(other);
  goto_pos(a, newlines);
  select_buffer(comparing);
  goto_pos(b, newlines);
  if (quieted && screen.pending_key == -1) screen.pending_key = 0;
  return *a.ptr == '\0' ? 1 : 0;
}

}  // namespace nib
