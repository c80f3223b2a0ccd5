// The buffer table: switching, resetting, abandoning and remembering the
// edit buffers.
#include "nib/files/edit_buffer.h"

#include <cstring>

#include "nib/config/settings.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"
#include "nib/text/window.h"

namespace nib {

// Keeps one record per buffer and edits a copy of the current one. select_buffer refreshes a slot
// only on leaving it, so until then changes exist in current_buffer alone. Resetting, abandoning
// and recording work on that copy.
std::array<EditBuffer, BUFFER_COUNT> buffer_slots{};
EditBuffer current_buffer{};
std::int16_t current_index = 0;

int select_buffer(int i) {
  if (i < 0 || i >= BUFFER_COUNT) return -1;
  // Storing first means that reselecting the current buffer brings back its own edits, not the
  // stale slot.
  if (current_index >= 0) buffer_slots[current_index] = current_buffer;
  current_index = static_cast<std::int16_t>(i);
  current_buffer = buffer_slots[i];
  update_status();
  goal_col = current_buffer.cursor_col + current_buffer.left_col;
  cursor_to_goal();
  return 0;
}

void reset_buffer() {
  EditBuffer& b = current_buffer;
  while (b.first_chunk->next != nullptr) chunk_unlink(b.first_chunk->next);
  // This wipes the first chunk's next link too, so the later chunks must already be unlinked or
  // they could no longer be reached.
  std::memset(static_cast<void*>(b.first_chunk), 0, sizeof(TextChunk));
  b.cursor = TextPos{b.first_chunk, b.first_chunk->text};
  b.top = b.cursor;
  b.top_line = 0;
  b.length = 0;
  b.cursor_row = window_top_row;
  cursor_home_col();
  b.cursor_offset = 0;
  b.marks.fill(0);
  b.file_name[0] = '\0';
  b.has_file = 0;
  b.modified = 0;
  b.dos_text = 0;
  update_status();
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
  settings.buffer_places[i].line = b.cursor_row + b.top_line - window_top_row;
  std::size_t n = strnlen(b.file_name, FILE_NAME_BYTES - 1);
  std::memcpy(settings.buffer_files[i], b.file_name, n);
  // Clears the tail so that nothing of a longer earlier name remains after a shorter one.
  std::memset(settings.buffer_files[i] + n, 0, sizeof settings.buffer_files[i] - n);
}

}  // namespace nib
