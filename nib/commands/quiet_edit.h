// Editing along a walk through the current buffer without moving the
// window: the range commands that change many places (tab conversion,
// shifting lines, refilling) move the cursor's text position and offset
// straight to each place they change, and put it back where the window's
// fields are right once they are done.
//
//   const std::int32_t home = current_buffer.cursor_offset;
//   TextPos p = current_buffer.cursor;
//   ... read with advance(p), change with replace_at(...) ...
//   quiet_return(home);
//
// The window's fields stay right for `home` as long as nothing before it
// changes: every edit lies at or after it, and the window's top before it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/text/text_store.h"

namespace nib {

// p one character on; p is not at the end of the text. (Only the last chunk
// can be empty, so the next chunk's first byte is a character.)
inline void advance(TextPos& p) {
  ++p.ptr;
  if (*p.ptr == '\0' && p.chunk->next != nullptr) {
    p.chunk = p.chunk->next;
    p.ptr = p.chunk->text;
  }
}

// Replaces the `old_count` characters at `at` (offset `x`) by the `count`
// characters of `text`. Text, marks and `modified` end up as deleting the
// old characters and then inserting the new ones at `at` leaves them (marks
// inside the old text, and at its end, land at `x`), also when the text is
// the same. *at then addresses the first character after the new text.
// 1; 0 when the new text did not fit, with the old one kept and nothing
// changed (nothing is shown).
int replace_at(TextPos* at, std::int32_t x, std::int32_t old_count, const char* text, std::int32_t count);

// The edits of a walk within one chunk, gathered and then made as one
// replacement of the part of the chunk they lie in, so that a chunk is
// moved once and not once for every edit. The marks follow each edit at
// once, as replace_at moves them; the text and `modified` change when the
// batch is made. Between batch_begin and batch_make nothing else changes
// the text.
struct ChunkBatch {
  TextPos start;          // the first character of the part replaced
  std::int32_t start_x;   // its offset
  const char* copied;     // the chunk's characters before this one are in `text`
  std::string text;       // the part's new text so far
  std::array<std::int32_t, MARK_COUNT> marks_before;  // the marks when the batch began
};

void batch_begin(ChunkBatch& batch, TextPos p, std::int32_t x);

// Replaces the characters from `from` up to `to` (in the batch's chunk, at
// or after the last replacement; `from` at offset x in the text as the
// edits so far leave it) by the `count` characters of `text`.
void batch_replace(ChunkBatch& batch, const char* from, const char* to, std::int32_t x, const char* text,
                   std::int32_t count);

// Makes the batch's replacements in the text, for the part from its start
// up to *end (a position in its chunk, its end too). 1 with *end then
// addressing the same character in the new text (normal); 0 when the new
// text did not fit: the text, the marks and `modified` are as before the
// batch (nothing shown).
int batch_make(ChunkBatch& batch, TextPos* end);

// Puts the cursor's text position back at offset `home` (the walk's start).
void quiet_return(std::int32_t home);

}  // namespace nib
