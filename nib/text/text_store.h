// The chunked text store: a buffer's text as a doubly linked list of
// fixed-capacity chunks, positions in it, and insertion and deletion at the
// current buffer's cursor.
//
// The store works on the current buffer (`current_buffer`, nib/base/
// edit_buffer.h): its `first_chunk`, `cursor`, `top`, `cursor_offset`,
// `length`, `marks` and `modified`. The chunk lists themselves never move;
// switching buffers copies whole records.
//
// Invariants kept by every operation here:
//   * a chunk's text bytes from index `length` to the end of the area are 0,
//     so the text is always NUL-terminated (also at CHUNK_TEXT_MAX);
//   * the text holds no NUL byte; `line_count` is the number of '\n' in it;
//   * the list is never empty; only its last chunk may have length 0;
//   * the cursor and the window top are normal positions (below);
//   * `cursor_offset` is the cursor's offset and `length` the sum of the
//     chunk lengths.
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/text_records.h"
#include "nib/text/text_state.h"

namespace nib {

constexpr int SIDE_BUFFER_BYTES = 10001;  // deletion and block buffers: 10000 + 1

// Side buffers (text_state, nib/text/text_state.h), allocated once by
// store_init and shared by all buffers.

// ---------------------------------------------------------------------------
// Chunk level.
//
// Splitting at P (chunk_split), when characters follow P in its chunk:
//
//   before:   ... <-> [ a b c | d e f ] <-> [ g h ] <-> ...
//                             P
//   after:    ... <-> [ a b c ] <-> [ d e f ] <-> [ g h ] <-> ...
//                             P      new chunk
//
//   P is unchanged and now rests on the old chunk's terminator (not normal);
//   the bytes the tail left are zeroed; "d e f" takes its newline count along.
//
// Merging C with its successor (chunk_merge_next), when the two lengths add
// up to at most CHUNK_TEXT_MAX:
//
//   before:   ... <-> [ a b ]C <-> [ c d e ]S <-> [ f ] <-> ...
//   after:    ... <-> [ a b c d e ]C <-> [ f ] <-> ...        (S freed)
//
//   Positions into C stay valid; positions into S must not be held.

// Allocates one zero-filled chunk. The chunk, or null when the heap (or the
// test countdown below) refuses; nothing is shown.
TextChunk* chunk_alloc();

// Allocates a chunk and links it after `c`; with `c` null it becomes the
// current buffer's first chunk, before the old first one. The new chunk, or
// null (nothing linked, nothing shown).
TextChunk* chunk_link_after(TextChunk* c);

// Unlinks and frees `c` (the current buffer's first_chunk moves on when `c`
// was first). The only chunk of a list is kept and emptied instead. Returns
// the successor, or null (also for the kept only chunk).
TextChunk* chunk_unlink(TextChunk* c);

// Moves the characters after `p` in its chunk into a new chunk linked after
// it. 1 on success (also with nothing to move); 0 when the new chunk cannot
// be allocated, with nothing changed and nothing shown.
int chunk_split(TextPos p);

// Appends c's successor to `c` and frees it, when both fit into one chunk.
void chunk_merge_next(TextChunk* c);

// Copies n characters from `src` to `dst` (overlap-safe) when `dst` is not
// null. Returns the number of '\n' among the n source characters.
int copy_count_newlines(const char* src, char* dst, std::int32_t n);

// ---------------------------------------------------------------------------
// Position level. Character counts are 32-bit: a line or a seek can pass more
// than 32767 characters or newlines.

// Moves `p` off a chunk's terminator onto the first character of the
// successor, so that it is normal.
void normalise(TextPos& p);

// The offset of `p`: characters before it in the whole buffer.
std::int32_t pos_offset(TextPos p);

// offset(a) - offset(b).
std::int32_t pos_distance(TextPos a, TextPos b);

// Moves `p` n characters forward (n > 0) or -n back, stopping at the end or
// the start of the text. The result is normal.
void pos_step(TextPos& p, std::int32_t n);

// Moves `p` forward to the '\n' that ends its line, or to the end of the
// text. Returns 1 + the number of characters passed.
std::int32_t pos_rest_of_line(TextPos& p);

// Moves `p` to the start of the next line; on the last line it stops at the
// end of the text. Returns the number of characters passed.
std::int32_t pos_next_line(TextPos& p);

// Moves `p` back to the first character of its line. Returns the number of
// characters passed (0 at a line start).
std::int32_t pos_line_start(TextPos& p);

// Moves `p`, whose offset is `p_offset`, to offset `target` (0 to the buffer
// length; clamped to the text). Returns the number of '\n' crossed, negative
// when moving back. Only whole-chunk counts are used between the start and
// end chunks.
std::int32_t pos_seek(TextPos& p, std::int32_t p_offset, std::int32_t target);

// ---------------------------------------------------------------------------
// Text level, at the current buffer's cursor. The window top must not lie
// after the cursor (the chunks freed are the cursor chunk's successors).

// Inserts n characters from `src` before the cursor. The cursor then
// addresses the first inserted character and cursor_offset is unchanged;
// marks after the cursor move by the count inserted; `modified` is set.
// Returns the number of characters NOT inserted (0 on success; the part
// that fitted stays inserted when chunk allocation fails). Nothing shown.
std::int32_t text_insert(std::int32_t n, const char* src);

// text_insert, then 0; or -1 after message 18 "No more room for text
// buffer" when characters were left over.
int insert_or_report(const char* src, std::int32_t n);

// Deletes n characters from the cursor on (no more than follow it),
// copying them to `dst` when it is not null. Marks inside the range
// collapse onto the cursor; marks behind it move back. Never fails.
void text_delete(std::int32_t n, char* dst);

// Copies up to n characters from the cursor on to `dst` without changing
// the text; stops at the end of the text; writes no terminator. Returns the
// number copied.
std::int32_t text_copy(std::int32_t n, char* dst);

// ---------------------------------------------------------------------------
// Lifecycle.

// Once at start-up: allocates both side buffers and each buffer's first
// chunk, resets every slot (fifth to first) and leaves buffer 1 current.
// 1 on success; 0 after message 18 "No more room for text buffer" (nothing
// stays allocated).
int store_init();

// Empties the current buffer: frees every chunk after the first, zeroes the
// first, puts cursor and window at the start, clears marks, file name,
// has_file and modified; redraws the status line.
void reset_buffer();

// Frees every chunk of the five buffers and both side buffers (a tidy end;
// tests call it between set-ups). The slots are left without chunks.
void store_release();

// Test hook: the next `after` store allocations succeed, the `times` after
// them fail, and then allocation succeeds again. after < 0 switches the
// countdown off.
void store_alloc_fail(int after, int times = 0x7FFFFFFF);

}  // namespace nib
