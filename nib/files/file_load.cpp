// Loading a file into the empty current buffer, and inserting one at the
// cursor (File Read).
#include <cstdint>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/files/block_load.h"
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

// Whether a save could write the file: a temporary file of its own is made
// where the save would make it, and removed again. Another program's file
// of that name is never touched (a free name beside it is tried). 1, or 0.
int output_possible() {
  SaveNames names;
  if (!save_names(&names)) return 0;
  const int probe = dos_create_temp(names.temp, DOS_ATTR_NORMAL, names.backup);
  if (probe < 0) return 0;
  dos_close(probe);
  dos_delete(names.temp);
  return 1;
}

// Offsets in a text are signed 32-bit counts: a file that could take the
// buffer past them (`already` characters are there) is not read at all, so
// that no part of it is shown and no save can shorten it. A device has no
// size and is read as it comes.
bool too_large(int handle, std::int32_t already) {
  const long end = dos_seek(handle, 0, DOS_SEEK_END);
  if (end < 0) return false;
  dos_seek(handle, 0, DOS_SEEK_SET);
  return end > static_cast<long>(INT32_MAX - already);
}

// The kind of the file open on `handle`: a DOS file when every file is one
// or its first line ends in CR LF.
bool dos_file(int handle) { return every_file_dos() || first_line_dos(handle); }

// The first screenful while the rest is still loading (not while start-up
// loads the other buffers unseen).
void draw_first_screen() {
  if (screen.pending_key == -1) return;
  redraw_window();
  display_flush();
}

}  // namespace

int load_file(const char* name) {
  EditBuffer& b = current_buffer;
  b.has_file = 0;
  b.dos_text = 0;  // a new file is a Unix file
  if (is_empty_name(name)) return 0;
  if (!make_file_names(name)) {
    show_error(MSG_CANNOT_CREATE);
    return 0;
  }
  const int handle = open_file(b.file_name, DOS_READ);
  if (handle < 0) {
    if (check_interrupt()) return 0;
    // A file that exists but cannot be read is not a new file: saving over
    // it would throw its text away.
    if (!nothing_there(dos_error())) {
      show_error(MSG_CANNOT_FIND);
      return 0;
    }
    show_message_with(MSG_NEW_FILE, b.file_name);
  } else if (too_large(handle, 0)) {
    dos_close(handle);
    show_error(MSG_PART_READ);
    return 0;
  }
  // Where no save could be made the file is still shown, but without a file
  // to save to: a save asks for a name.
  const bool writable = output_possible() != 0;
  b.has_file = writable ? 1 : 0;
  if (handle < 0) {
    // "NEW FILE" stays on the message line for the user to see.
    redraw_window();
    if (!writable) show_error(MSG_CANNOT_CREATE);
    return b.has_file;
  }

  b.dos_text = dos_file(handle) ? 1 : 0;
  BlockLoad load;
  load.dos = b.dos_text != 0;
  show_message_with(MSG_LOADING, b.file_name);
  bool drawn = false;
  std::int32_t lines = 0;  // newlines read, until the first screenful is drawn
  int blocks = 0;          // blocks read, until then
  for (TextChunk* c = b.first_chunk;;) {
    if (!load_block(handle, c, &load)) break;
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
      show_error(MSG_PART_READ);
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
  if (!writable) show_error(MSG_CANNOT_CREATE);  // over the text, which is there to read
  show_dropped(load);
  return b.has_file;
}

int insert_file(const char* name) {
  EditBuffer& b = current_buffer;
  if (is_empty_name(name)) return 0;
  const int handle = open_file(name, DOS_READ);
  if (handle < 0) return 0;
  if (too_large(handle, b.length)) {
    dos_close(handle);
    show_error(MSG_PART_READ);
    return -1;
  }
  const std::int32_t before = b.length;
  BlockLoad load;
  load.dos = dos_file(handle);
  TextChunk* c = b.cursor.chunk;
  if (!chunk_split(b.cursor)) {
    show_error(MSG_PART_READ);
  } else {
    while (load_block(handle, c, &load) && !check_interrupt()) {
      TextChunk* next = chunk_link_after(c);
      if (next == nullptr) {
        show_error(MSG_PART_READ);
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
  show_dropped(load);
  return 1;
}

}  // namespace nib
