// The five edit buffers: the per-buffer record, the slot table, the working
// copy `current_buffer` that every other part of the editor reads and
// changes, switching, resetting, abandoning, comparing, remembering each
// buffer's file and cursor place in the settings, and closing every buffer
// before the editor ends or hands over to a tool.
//
// Buffers are numbered 1 to 5 on screen and 0 to 4 here. The slot of the
// current buffer is stale while it is current; only the working copy is up
// to date. Switching copies whole records; chunk lists never move.
#pragma once

#include <array>
#include <cstdint>

#include "nib/config/settings.h"
#include "nib/core/command_codes.h"  // the commands of the functions below
#include "nib/text/text_store.h"

namespace nib {

constexpr int BUFFER_COUNT = kBufferCount;  // as many as the settings remember
constexpr int FILE_NAME_BYTES = 80;

// Slots of EditBuffer::marks. Every slot follows insertions and deletions.
constexpr int MARK_TAG = 0;            // the TAG; the range "Tag"
constexpr int MARK_FIRST_NUMBERED = 1; // marks 1 to 9 are slots 1 to 9
constexpr int MARK_LAST_NUMBERED = 9;
constexpr int MARK_SPARE = 10;         // not used; adjusted like the others
constexpr int MARK_BLOCK_START = 11;   // start of the marked block
constexpr int MARK_BLOCK_END = 12;     // end of the marked block (not part of it)
constexpr int MARK_MOVE = 13;          // cursor offset kept while a block moves, or during word wrap
constexpr int MARK_RETURN = 14;        // where a part-of-buffer command puts the cursor back
constexpr int MARK_COUNT = 15;

struct EditBuffer {
  TextChunk* first_chunk;                 // first chunk of the text; never null once set up
  TextPos cursor;                         // the character under the cursor
  TextPos top;                            // first character of the window's top line
  std::int32_t cursor_offset;             // characters before the cursor
  std::int32_t length;                    // characters in the buffer
  std::int16_t cursor_row;                // screen row of the cursor
  std::int32_t cursor_col;                // window column of the cursor (0 = left edge; 32-bit: long lines)
  std::int32_t left_col;                  // text column shown at the left edge (32-bit: long lines)
  std::int32_t top_line;                  // 0-based line of the window's top line (32-bit: long texts)
  std::array<std::int32_t, MARK_COUNT> marks;  // offsets kept in step with every edit
  char file_name[FILE_NAME_BYTES];        // full path of the file; "" = none
  char temp_name[FILE_NAME_BYTES];        // temporary output name
  char backup_name[FILE_NAME_BYTES];      // backup name
  std::uint8_t has_file;                  // the buffer has a usable file name
  std::uint8_t modified;                  // the text changed since load, save or reset
  std::uint8_t dos_text;                  // a DOS file (CR LF, ^Z); 0: a Unix file (LF, nothing appended)
};

extern std::array<EditBuffer, BUFFER_COUNT> buffer_slots;  // one record per buffer
extern EditBuffer current_buffer;   // working copy of buffer current_index
extern std::int16_t current_index;  // the buffer held in current_buffer; starts at 0

// Stores the current buffer in its slot and makes buffer i current, then
// redraws the status line and places the cursor at its goal column; the
// caller redraws the window. 0, or -1 when i is outside 0..4 (nothing
// changes, nothing is shown).
int select_buffer(int i);

// Empties the current buffer: frees every chunk after the first, zeroes the
// first, puts cursor and window at the start, clears marks, file name,
// has_file and modified; redraws the status line.
void reset_buffer();

// reset_buffer, then clears the text window (File Abort). Returns 1.
int abandon_buffer();

// Stores the current buffer's cursor place (text column, 0-based line) and
// file name as entry i of settings.buffer_places and buffer_files. The
// caller has selected buffer i; i outside 0..4 does nothing.
void record_buffer(int i);

// Compares, character by character, the other buffer from its cursor with
// the current buffer from its cursor, and moves both cursors to the first
// difference. 1 when the other buffer ran out first; 0 at a difference, or
// after an interruption (message 39 or 86 shown, no cursor moved); -1 when
// other is outside 0..4 or is the current buffer (nothing shown).
int compare_buffers(int other);

// Saves or abandons every buffer and records each file and cursor place in
// the settings, for CMD_SAVE_ALL, CMD_SAVE_EXIT, CMD_CONFIGURE, CMD_EXIT,
// CMD_DEBUG and CMD_MAKE. 1 when the sequence ran to its end: the caller
// ends the program (for CMD_SAVE_ALL editing goes on). 0 when it stopped
// early (a failed save, a refused question, a cancelled or failed tool
// request, or for CMD_SAVE_EXIT another modified buffer now on the screen):
// editing goes on, the user has been told or has answered.
int close_buffers(int command);

// CMD_BUFFER_1 .. CMD_BUFFER_5: selects buffer code - CMD_BUFFER_1 and
// redraws the window. 1; 0 for a code outside the range.
int buffer_command(int code);

// CMD_ABORT: abandons the buffer, after question 19 "Buffer changed - y to
// confirm" when it is modified. 1 when abandoned, 0 when the answer kept it.
int abort_command();

// CMD_COMPARE: offers the other buffers (menu 14, buffer 2 first when
// buffer 1 is current) and compares the chosen one with this one. 1 after a
// comparison; 0 when cancelled, or after message 25 "Cannot compare buffer
// with itself".
int compare_command();

}  // namespace nib
