// The buffer table: switching, abandoning and remembering the edit buffers.
#include "nib/files/buffers.h"

#include <cstring>

#include "nib/base/settings.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"
#include "nib/text/window.h"

namespace nib {

// Everything here acts on current_buffer, the working copy of one slot. Switching writes it back
// before copying another slot over it, so record_buffer and abandon_buffer affect whichever buffer
// was selected last.
int select_buffer(int i) {
  if (i < 0 || i >= BUFFER_COUNT) return -1;
  if (current_index >= 0) buffer_slots[current_index] = current_buffer;
  current_index = i;
  current_buffer = buffer_slots[i];
  update_status();
  text_state.goal_col = current_buffer.cursor_col + current_buffer.left_col;
  cursor_to_goal();
  return 0;
}

int abandon_buffer() {
  reset_buffer();
  clear_text_window();
  current_buffer.modified = 0;
  update_status();
  return 1;
}

void record_buffer(int i) {
  if (i < 0 || i >= BUFFER_COUNT) return;
  const EditBuffer& b = current_buffer;
  settings.buffer_places[i].column = b.cursor_col + b.left_col;
  settings.buffer_places[i].line = b.cursor_row + b.top_line - screen.window_top_row;
  std::size_t n = strnlen(b.file_name, FILE_NAME_BYTES - 1);
  std::memcpy(settings.buffer_files[i], b.file_name, n);
  std::memset(settings.buffer_files[i] + n, 0, sizeof settings.buffer_files[i] - n);
}

}  // namespace nib
