// Moving text between DOS files and the current buffer: loading a file into
// an empty buffer, saving it safely, inserting a file at the cursor (File
// Read), writing part of the buffer (File Write), and the file access and
// file-name prompt these share.
//
// Text in memory has lines ending in a single LF and holds no NUL. A file
// is one of two kinds (EditBuffer::dos_text):
//  * a DOS file, whose first line ends in CR LF (or every file, when the
//    environment has NIB_TEXT=dos): loading drops every CR and NUL and ends
//    the text at a ^Z; writing puts a CR before every LF and, with
//    settings.append_eof, one ^Z after the text;
//  * a Unix file, whose first line ends in LF alone or that has no line end,
//    and every new file: loading drops only NULs (CR and ^Z are text), and
//    writing writes the text as it is, appending nothing, so such a file
//    saves back byte for byte.
// No other byte is changed. Whatever a load drops that a save would not
// bring back is counted on the message line.
//
// The save protocol (save_buffer): the whole text goes to a temporary file
// the save makes for itself (the buffer's temporary name, or a free name
// beside it when another program has that one), which is committed to the
// disk and closed; only then does the old file take the backup name as
// well, and the temporary file takes the file's name in one step, with the
// old file's owner, group and permissions. Until that step the file holds
// its old text; from it on, the new text. A failure at any point leaves the
// file as it was, removes the temporary file and is shown once. A file that
// is a symbolic link is saved as the file it leads to (temporary file and
// backup beside that one); a file with more than one name (hard links) gets
// a backup copy, and once that is on the disk the new text is written into
// the file itself, so that every name keeps it. A file the user may not
// write is read-only: its save fails and changes nothing.
#pragma once

#include <cstdint>

#include "nib/base/message_table.h"  // the messages loading and saving show
#include "nib/files/file_names.h"
#include "nib/files/files_state.h"

namespace nib {

constexpr int kOpenCreate = 3;       // open_file's mode that creates (or truncates)
constexpr int kStagingBytes = 4096;  // one chunk's text with a CR before every LF
constexpr char kCtrlZ = 0x1A;        // the end-of-file mark

// The input string the File Edit, File Read and File Write prompts share:
// files_state.file_input (nib/files/files_state.h).

// ---------------------------------------------------------------------------
// File access (also for macro and key-log files).

// Opens `name` (split_path first; its whole name goes to DOS): mode 3 (kOpenCreate) creates it
// (normal attribute, truncating an existing file), any other mode opens it
// with that DOS access mode (0 = read). The DOS handle, or -1 for an empty
// name or when DOS refused (dos_error() tells why). Nothing shown.
int open_file(const char* name, int mode);

// Copies the text of file `from` into the existing file `to` itself, which
// keeps its every name, owner and permissions. 1, or 0.
int copy_into_file(const char* from, const char* to);

// A file written whole (File Write, the macro file): the text goes to a
// temporary file beside it, which takes the file's place only once all of
// it is on the disk, so a failed write leaves the old file as it was.
struct NewFile {
  char file[PATH_BYTES];  // the file (a symbolic link's target)
  char temp[PATH_BYTES];  // the temporary file the text goes to first
  int handle = -1;
  bool direct = false;  // a device, written to as it is
};

// Starts writing `name`, after question 9 "File exists - y to overwrite"
// when it opens (a device is then opened for writing itself). The temporary
// file's handle, or -1 for an unusable name,
// a directory or a file the user may not write, an answer other than y, or
// no temporary file; the caller shows message 10.
int new_file_begin(const char* name, NewFile* f);

// Commits and closes the temporary file and, when `ok`, puts it in the
// file's place. 1; 0 with the temporary file removed and the old file as it
// was (`ok` false, or the disk refused); the caller shows message 12 unless
// it already did.
int new_file_finish(NewFile* f, bool ok);

// Whether the environment has NIB_TEXT=dos: every file is a DOS file.
bool every_file_dos();

// Whether the current buffer's file is a DOS file: its first line said so,
// or every file is one.
bool dos_text_file();

// Writes `count` characters (fewer when a NUL comes first), for a DOS file
// with a CR before every LF through the staging area. 1; 0 after message 12
// "Write error - disk may be full" when the write came up short.
int write_text(int handle, const char* text, std::int32_t count);

// Writes the ^Z end mark when settings.append_eof is set and the file is a
// DOS file. 1 (also when none is due); 0 after message 12 when the write
// failed.
int write_eof(int handle);

// Asks for a file name after prompt `message` in `input` (80 bytes, which
// holds the default). A name with '*' or '?' opens the pick list on it; a
// name chosen there is the answer, otherwise (nothing matched, or the list
// was left) the prompt asks again with the input as it now stands. The
// length of the name (> 0); 0 for an empty answer; negative for Esc.
int prompt_file_name(int message, char* input);

// ---------------------------------------------------------------------------
// Buffer operations, all on the current buffer.

// Loads `name` into the current buffer, which must be empty (freshly reset):
// makes its names, checks that the temporary file can be created, reads the
// file block by block (drawing the first screenful as soon as it is read),
// leaves the cursor and the window at the start and `modified` clear.
// Answers has_file:
//   1  loaded, or a new file (message 48 "NEW FILE " and the name stay on
//      the message line);
//   0  an empty name (nothing shown); the temporary file cannot be created
//      (message 10; nothing loaded); the file exists but cannot be read
//      (message 11); or the load stopped part-way with the part read kept
//      (message 16 for lack of memory, or the interruption's message); or
//      the file is too large for the buffer's 32-bit offsets (message 16,
//      nothing loaded).
int load_file(const char* name);

// Writes the current buffer to its file through the save protocol above,
// asking for a name first when it has none (message 2; the buffer keeps
// has_file 0, so the next save asks again). An empty buffer writes nothing.
// With clear_after the buffer is then reset and the window cleared.
// 1 on success (also for an empty buffer), `modified` cleared. 0 when the
// name prompt was left empty or with Esc (nothing shown), or after the
// failure's message: 10 when the temporary file cannot be created, 12 when a
// write, the commit, the close or the final rename failed, 39 or 86 when
// interrupted. On a failure the file and its backup are as they were; the
// remembered file name of the buffer in the settings is cleared when the
// temporary file could not be made or written.
int save_buffer(int clear_after);

// Inserts the text of file `name` at the cursor (File Read), converted as a
// load converts it. The cursor stays on the first inserted character
// (cursor_offset unchanged); marks after the cursor move with the text. 1 when
// the file was opened (message 16 when memory ran out part-way; the part read
// stays): the caller sets `modified` and redraws from the cursor row. 0 for an
// empty name or a file that cannot be opened, with nothing shown. -1 after
// message 16 when the whole file would not fit in the buffer's offsets:
// nothing was read.
int insert_file(const char* name);

}  // namespace nib
