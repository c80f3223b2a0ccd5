// Edits along a walk with the window left where it is (see quiet_edit.h).
#include "nib/commands/quiet_edit.h"

#include <array>

namespace nib {

namespace {

// The marks as deleting n characters at x, then inserting k there, leave
// them.
void marks_after_replace(std::int32_t x, std::int32_t n, std::int32_t k) {
  for (std::int32_t& m : current_buffer.marks) m = m <= x ? m : m <= x + n ? x : m - n + k;
}

// 1 when the n characters from p are those of text.
bool same_text(TextPos p, const char* text, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    if (*p.ptr != text[i]) return false;
    advance(p);
  }
  return true;
}

}  // namespace

int replace_at(TextPos* at, std::int32_t x, std::int32_t old_count, const char* text, std::int32_t count) {
  EditBuffer& b = current_buffer;
  const std::array<std::int32_t, MARK_COUNT> before = b.marks;
  b.cursor = *at;
  b.cursor_offset = x;
  if (old_count == count && same_text(*at, text, count)) {
    pos_step(b.cursor, count);
  } else {
    // The new text goes in first, so that running out of memory loses
    // nothing: what fitted comes out again and the old text stays.
    const bool was_modified = b.modified;
    const std::int32_t left = text_insert(count, text);
    if (left != 0) {
      text_delete(count - left, nullptr);
      b.marks = before;
      b.modified = was_modified;
      *at = b.cursor;
      return 0;
    }
    pos_step(b.cursor, count);
    b.cursor_offset = x + count;
    text_delete(old_count, nullptr);
  }
  b.cursor_offset = x + count;
  b.modified = 1;
  b.marks = before;
  marks_after_replace(x, old_count, count);
  *at = b.cursor;
  return 1;
}

void batch_begin(ChunkBatch& batch, TextPos p, std::int32_t x) {
  batch.start = p;
  batch.start_x = x;
  batch.copied = p.ptr;
  batch.text.clear();
  batch.marks_before = current_buffer.marks;
}

void batch_replace(ChunkBatch& batch, const char* from, const char* to, std::int32_t x, const char* text,
                   std::int32_t count) {
  batch.text.append(batch.copied, static_cast<std::size_t>(from - batch.copied));
  batch.text.append(text, static_cast<std::size_t>(count));
  batch.copied = to;
  marks_after_replace(x, static_cast<std::int32_t>(to - from), count);
}

int batch_make(ChunkBatch& batch, TextPos* end) {
  if (batch.copied == batch.start.ptr) {  // nothing replaced
    normalise(*end);
    return 1;
  }
  EditBuffer& b = current_buffer;
  batch.text.append(batch.copied, static_cast<std::size_t>(end->ptr - batch.copied));
  const auto old_count = static_cast<std::int32_t>(end->ptr - batch.start.ptr);
  const auto count = static_cast<std::int32_t>(batch.text.size());
  b.cursor = batch.start;
  b.cursor_offset = batch.start_x;
  if (text_replace_in_chunk(old_count, batch.text.data(), count) != 0) {
    b.marks = batch.marks_before;
    return 0;
  }
  *end = b.cursor;
  return 1;
}

void quiet_return(std::int32_t home) {
  EditBuffer& b = current_buffer;
  pos_seek(b.cursor, b.cursor_offset, home);
  b.cursor_offset = home;
}

}  // namespace nib
