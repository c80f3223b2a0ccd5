// Loading a file into the empty current buffer, and inserting one at the
// cursor (File Read).
#include "nib/config/settings.h"
#include "nib/files/block_load.h"
#include "nib/files/edit_buffer.h"
#include "nib/files/file_io.h"
#include "nib/files/file_names.h"
#include "nib/platform/dos.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"
#include "nib/text/window.h"

namespace nib {

namespace {

// Blocks read with fewer lines than the window holds, after which the
// rows there are so far are shown (64 KB).
constexpr int kPartScreenBlocks = 32;

bool is_empty_name(const char* name) { return static_cast<unsigned char>(name[0]) <= ' '; }

// An open that failed because nothing of that name exists (a new file), as
// opposed to a file that is there but cannot be read.
bool nothing_there(int dos_code) {
  return dos_code == DOS_FILE_NOT_FOUND || dos_code == DOS_PATH_NOT_FOUND || dos_code == DOS_INVALID_DRIVE;
}

// The output of a save must be possible before a file is taken into a
// buffer: the temporary file is made and removed again. 1, or 0.
int output_possible() {
  const int probe = open_file(current_buffer.temp_name, kOpenCreate);
  if (probe < 0) return 0;
  dos_close(probe);
  dos_delete(current_buffer.temp_name);
  return 1;
}

// The first screenful while the rest is still loading (not while start-up
// loads the other buffers unseen).
void draw_first_screen() {
  if (pending_key == -1) return;
  redraw_window();
  display_flush();
}

}  // namespace

int load_file(const char* name) {
  EditBuffer& b = current_buffer;
  b.has_file = 0;
  if (is_empty_name(name)) return 0;
  if (!make_file_names(name)) {
    show_error(kMsgCannotCreate);
    return 0;
  }
  const int handle = open_file(b.file_name, DOS_READ);
  if (handle < 0) {
    if (check_interrupt()) return 0;
    // A file that exists but cannot be read is not a new file: saving over
    // it would throw its text away.
    if (!nothing_there(dos_error())) {
      show_error(kMsgCannotFind);
      return 0;
    }
    show_message_with(kMsgNewFile, b.file_name);
  }
  if (!output_possible()) {
    if (handle >= 0) dos_close(handle);
    show_error(kMsgCannotCreate);
    return 0;
  }
  b.has_file = 1;
  if (handle < 0) {
    // "NEW FILE" stays on the message line for the user to see.
    redraw_window();
    return 1;
  }

  show_message_with(kMsgLoadingFile, b.file_name);
  bool drawn = false;
  std::int32_t lines = 0;  // newlines read, until the first screenful is drawn
  int blocks = 0;          // blocks read, until then
  for (TextChunk* c = b.first_chunk;;) {
    if (!load_block(handle, c)) break;
    if (check_interrupt()) {
      b.has_file = 0;
      break;
    }
    if (!drawn) {
      lines += c->line_count;
      if (lines >= settings.screen_last_row) {
        draw_first_screen();
        drawn = true;
      } else if (++blocks == kPartScreenBlocks) {
        // Lines this long keep the first screenful waiting for the whole
        // file: its first rows are shown now, the rest when it is loaded.
        draw_first_screen();
      }
    }
    c = chunk_link_after(c);
    if (c == nullptr) {
      show_error(kMsgPartlyRead);
      b.has_file = 0;
      break;
    }
  }
  dos_close(handle);
  clear_message();
  if (b.has_file && drawn) {
    update_status();
  } else {
    redraw_window();
  }
  return b.has_file;
}

int insert_file(const char* name) {
  EditBuffer& b = current_buffer;
  if (is_empty_name(name)) return 0;
  const int handle = open_file(name, DOS_READ);
  if (handle < 0) return 0;
  const std::int32_t before = b.length;
  TextChunk* c = b.cursor.chunk;
  if (!chunk_split(b.cursor)) {
    show_error(kMsgPartlyRead);
  } else {
    while (load_block(handle, c) && !check_interrupt()) {
      TextChunk* next = chunk_link_after(c);
      if (next == nullptr) {
        show_error(kMsgPartlyRead);
        break;
      }
      c = next;
    }
  }
  chunk_merge_next(c);
  dos_close(handle);
  normalise(b.cursor);
  normalise(b.top);
  // The marks follow the text behind the cursor, as every insertion keeps them.
  const std::int32_t added = b.length - before;
  for (std::int32_t& mark : b.marks) {
    if (mark > b.cursor_offset) mark += added;
  }
  return 1;
}

}  // namespace nib
