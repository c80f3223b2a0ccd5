// Saving the current buffer: the whole text to the temporary file, committed
// and closed, then the backup and the new text under the file's name.
#include "nib/config/settings.h"
#include "nib/files/edit_buffer.h"
#include "nib/files/file_io.h"
#include "nib/files/file_names.h"
#include "nib/platform/dos.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/status_line.h"

namespace nib {

namespace {

char buffer_name_input[80];  // "File name for this buffer" offers the name typed there last

// A failed save forgets the buffer's file for the next start.
void forget_remembered_file() { settings.buffer_files[current_index][0] = '\0'; }

// The temporary file written, then closed: 1; 0 after the message (the
// temporary file is left as far as it got).
int finish_temp(int handle) {
  if (!write_eof(handle)) {
    dos_close(handle);
    return 0;
  }
  if (dos_commit(handle) != 0) {
    dos_close(handle);
    show_error(kMsgWriteError);
    return 0;
  }
  if (dos_close(handle) != 0) {
    show_error(kMsgWriteError);
    return 0;
  }
  return 1;
}

// The old file also takes the backup name (there is none for a new file),
// then the temporary file takes the file's name in one step. 1, or 0 (the
// file is as it was; the new text stays in the temporary file).
int replace_file() {
  const EditBuffer& b = current_buffer;
  dos_delete(b.backup_name);
  // Without its backup the old file stays: DOS would refuse the final rename.
  if (dos_link(b.file_name, b.backup_name) != 0 && dos_error() != DOS_FILE_NOT_FOUND) return 0;
  return dos_replace(b.temp_name, b.file_name) == 0 ? 1 : 0;
}

// Writes the text through the temporary file into the file. 1, or 0 after
// the message.
int write_buffer_file() {
  const EditBuffer& b = current_buffer;
  const int handle = open_file(b.temp_name, kOpenCreate);
  if (handle < 0) {
    forget_remembered_file();
    show_error(kMsgCannotCreate);
    return 0;
  }
  for (const TextChunk* c = b.first_chunk; c != nullptr; c = c->next) {
    if (check_interrupt()) {
      dos_close(handle);
      dos_delete(b.temp_name);
      return 0;
    }
    if (!write_text(handle, c->text, c->length)) {
      dos_close(handle);
      forget_remembered_file();
      return 0;
    }
  }
  if (!finish_temp(handle)) {
    forget_remembered_file();
    return 0;
  }
  if (!replace_file()) {
    show_error(kMsgWriteError);
    return 0;
  }
  return 1;
}

}  // namespace

int save_buffer(int clear_after) {
  EditBuffer& b = current_buffer;
  if (b.length != 0) {
    if (!b.has_file) {
      if (prompt_text(kMsgFileNameForBuffer, buffer_name_input) <= 0) return 0;
      if (!make_file_names(buffer_name_input)) {
        show_error(kMsgCannotCreate);
        return 0;
      }
    }
    if (!write_buffer_file()) return 0;
  }
  if (clear_after) {
    reset_buffer();
    clear_text_window();
  }
  current_buffer.modified = 0;
  return 1;
}

}  // namespace nib
