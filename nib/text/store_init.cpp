// Setting up the text store at start-up: the two side buffers and the first
// chunk of every edit buffer, and emptying a buffer.
#include <cstring>

#include "nib/base/edit_buffer.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"
#include "nib/text/store_alloc.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"

namespace nib {

// Builds each buffer's record in current_buffer and copies it to its slot, from the last slot down
// to slot 0, so the live record ends up equal to slot 0. A refused allocation stops the loop, and
// store_release then frees what was obtained. reset_buffer writes into the first chunk, so
// chunk_alloc must come before it.
int store_init() {
  screen.pending_key = -1;  // no status-line output while the buffers are reset
  text_state.del_text = static_cast<char*>(store_calloc(SIDE_BUFFER_BYTES));
  text_state.del_end = text_state.del_text;
  text_state.del_sizes.count = 0;
  text_state.block_text = static_cast<char*>(store_calloc(SIDE_BUFFER_BYTES));
  bool ok = text_state.del_text != nullptr && text_state.block_text != nullptr;
  for (int i = BUFFER_COUNT - 1; i >= 0 && ok; --i) {
    current_buffer.first_chunk = chunk_alloc();
    ok = current_buffer.first_chunk != nullptr;
    if (ok) {
      reset_buffer();
      buffer_slots[i] = current_buffer;
    }
  }
  current_index = 0;
  screen.pending_key = 0;
  if (!ok) {
    // If slot 2 is refused, slots 4 and 3 own chunks and the live first_chunk is null, so nothing
    // is freed twice.
    store_release();
    show_error(MSG_NO_ROOM);
    return 0;
  }
  return 1;
}

void store_release() {
  // The live record may have moved on from its slot's copy; the loop below walks only the slots.
  if (current_index >= 0 && current_index < BUFFER_COUNT) buffer_slots[current_index] = current_buffer;
  for (EditBuffer& slot : buffer_slots) {
    for (TextChunk* c = slot.first_chunk; c != nullptr;) {
      // Read first, because store_free may overwrite the chunk's first bytes.
      TextChunk* next = c->next;
      store_free(c, sizeof(TextChunk));
      c = next;
    }
    slot = EditBuffer{};
  }
  current_buffer = EditBuffer{};
  store_free(text_state.del_text, SIDE_BUFFER_BYTES);
  store_free(text_state.block_text, SIDE_BUFFER_BYTES);
  text_state.del_text = text_state.del_end = text_state.block_text = nullptr;
  text_state.del_sizes.count = 0;
}

void reset_buffer() {
  EditBuffer& b = current_buffer;
  while (b.first_chunk->next != nullptr) chunk_unlink(b.first_chunk->next);
  std::memset(static_cast<void*>(b.first_chunk), 0, sizeof(TextChunk));
  // Cursor and top may have pointed into a chunk just freed, so both restart in the kept one.
  b.cursor = TextPos{b.first_chunk, b.first_chunk->text};
  b.top = b.cursor;
  b.top_line = 0;
  b.length = 0;
  b.cursor_row = screen.window_top_row;
  cursor_home_col();
  b.cursor_offset = 0;
  b.marks.fill(0);
  b.file_name[0] = '\0';
  b.has_file = 0;
  b.modified = 0;
  b.dos_text = 0;
  update_status();
}

}  // namespace nib
