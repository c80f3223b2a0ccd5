// The edit buffer record: the per-buffer fields, the mark slots, the five
// slots and the working copy `current_buffer` that every other part of the
// editor reads and changes. The text store keeps the fields consistent;
// nib/files/buffers.h switches, abandons and closes the buffers.
//
// Buffers are numbered 1 to 5 on screen and 0 to 4 here. The slot of the
// current buffer is stale while it is current; only the working copy is up
// to date. Switching copies whole records; chunk lists never move.
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/settings.h"
#include "nib/base/text_records.h"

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
  int cursor_row;                         // screen row of the cursor
  std::int32_t cursor_col;                // window column of the cursor (0 = left edge; 32-bit: long lines)
  std::int32_t left_col;                  // text column shown at the left edge (32-bit: long lines)
  std::int32_t top_line;                  // 0-based line of the window's top line (32-bit: long texts)
  std::array<std::int32_t, MARK_COUNT> marks;  // offsets kept in step with every edit
  char file_name[FILE_NAME_BYTES];        // full path of the file; "" = none
  char temp_name[FILE_NAME_BYTES];        // temporary output name
  char backup_name[FILE_NAME_BYTES];      // backup name
  bool has_file;                          // the buffer has a usable file name
  bool modified;                          // the text changed since load, save or reset
  bool dos_text;                          // a DOS file (CR LF, ^Z); false: a Unix file (LF, nothing appended)
};

extern std::array<EditBuffer, BUFFER_COUNT> buffer_slots;  // one record per buffer
extern EditBuffer current_buffer;   // working copy of buffer current_index
extern int current_index;  // the buffer held in current_buffer; starts at 0

}  // namespace nib
