// Saving the current buffer: the whole text to a temporary file of its own,
// committed and closed, then the backup and the new text under the file's
// name.
#include "nib/base/settings.h"
#include "nib/files/buffers.h"
#include "nib/files/file_io.h"
#include "nib/files/file_names.h"
#include "nib/platform/dos.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/status_line.h"

namespace nib {

namespace {

constexpr int kBackupTries = 8;  // another program may make the backup name again meanwhile

// A failed save forgets the buffer's file for the next start.
void forget_remembered_file() { settings.buffer_files[current_index][0] = '\0'; }

// The temporary file written, then closed: 1; 0 after the message.
int finish_temp(int handle) {
  if (!write_eof(handle)) {
    dos_close(handle);
    return 0;
  }
  if (dos_commit(handle) != 0) {
    dos_close(handle);
    show_error(MSG_WRITE_ERROR);
    return 0;
  }
  if (dos_close(handle) != 0) {
    show_error(MSG_WRITE_ERROR);
    return 0;
  }
  return 1;
}

// The old file also takes the backup name: a second name for it, or, when
// its text is about to be written over in place, a copy committed to the
// disk. The old backup goes first. Another program saving at the same time
// may make the backup name again, or replace the file just as it is linked
// (the host then finds no file to link): both are tried again. 1 (also when
// the file has gone: nothing to back up), or 0 with the DOS error left.
int make_backup(const SaveNames& n, bool copy) {
  for (int tries = 0; tries < kBackupTries; ++tries) {
    dos_delete(n.backup);  // errors ignored: there may be none
    const int made = copy ? dos_copy(n.file, n.backup) : dos_link(n.file, n.backup);
    if (made == 0 || dos_error() == DOS_FILE_NOT_FOUND) return 1;
    if (dos_error() != DOS_FILE_EXISTS && dos_error() != DOS_PATH_NOT_FOUND) return 0;
  }
  return 0;
}

// The new text, committed in the temporary file, takes the file's place:
// after the backup, in one step; or, for a file with several names, written
// into the file itself, so that every name keeps it. 1, or 0 after the
// message (the file is as it was).
int replace_file(const SaveNames& n) {
  // The old backup goes before the names are counted: a save that was cut
  // short may have left it as the file's second name.
  dos_delete(n.backup);
  const int links = dos_link_count(n.file);  // -1: a new file, nothing to back up
  if (links > 0 && !make_backup(n, links > 1)) {
    // A full disk is one thing; a backup name taken by a directory or not
    // allowed is another.
    show_error(dos_error() == DOS_DISK_FULL ? MSG_WRITE_ERROR : MSG_CANNOT_CREATE);
    return 0;
  }
  if (links > 1) {
    if (copy_into_file(n.temp, n.file)) {
      dos_delete(n.temp);
      return 1;
    }
    copy_into_file(n.backup, n.file);  // the old text back from its copy
    show_error(MSG_WRITE_ERROR);
    return 0;
  }
  if (dos_replace(n.temp, n.file) != 0) {
    show_error(MSG_WRITE_ERROR);
    return 0;
  }
  return 1;
}

// Whether the file may be written: one the user may not write (or a
// directory) is read-only, as DOS had it, and its save changes nothing.
bool writable(const char* file) {
  const int attrib = dos_get_attrib(file);
  return attrib < 0 || (attrib & (DOS_ATTR_READONLY | DOS_ATTR_DIRECTORY)) == 0;
}

// Writes the text through a temporary file into the file. 1, or 0 after
// the message, with the temporary file removed.
int write_buffer_file() {
  const EditBuffer& b = current_buffer;
  SaveNames n;
  if (!save_names(&n) || !writable(n.file)) {
    show_error(MSG_CANNOT_CREATE);
    return 0;
  }
  const int handle = dos_create_temp(n.temp, DOS_ATTR_NORMAL, n.backup);
  if (handle < 0) {
    forget_remembered_file();
    show_error(MSG_CANNOT_CREATE);
    return 0;
  }
  bool written = true;
  for (const TextChunk* c = b.first_chunk; c != nullptr && written; c = c->next) {
    if (check_interrupt()) {
      dos_close(handle);
      dos_delete(n.temp);
      return 0;
    }
    if (!write_text(handle, c->text, c->length)) {
      dos_close(handle);
      written = false;
    }
  }
  if (!written || !finish_temp(handle)) {
    dos_delete(n.temp);
    forget_remembered_file();
    return 0;
  }
  if (!replace_file(n)) {
    dos_delete(n.temp);
    return 0;
  }
  return 1;
}

}  // namespace

int save_buffer(int clear_after) {
  EditBuffer& b = current_buffer;
  if (b.length != 0) {
    if (!b.has_file) {
      if (prompt_text(MSG_FILE_FOR_BUFFER, files_state.buffer_name_input) <= 0) return 0;
      if (!make_file_names(files_state.buffer_name_input)) {
        show_error(MSG_CANNOT_CREATE);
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
