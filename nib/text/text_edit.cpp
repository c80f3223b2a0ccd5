// Text level of the text store: insertion, deletion and copying at the
// current buffer's cursor, with the marks kept in step.
#include <algorithm>
#include <cstring>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/screen/message.h"
#include "nib/text/text_store.h"

namespace nib {

std::int32_t text_insert(std::int32_t n, const char* src) {
  if (n <= 0) return 0;
  EditBuffer& b = current_buffer;
  TextChunk* c = b.cursor.chunk;
  char* at = b.cursor.ptr;
  std::int32_t room = CHUNK_TEXT_MAX - c->length;
  std::int32_t tail = c->length - static_cast<std::int32_t>(at - c->text);
  if (tail > 0 && n > room && chunk_split(b.cursor)) {
    room += tail;
    tail = 0;
  }
  std::int32_t inserted = 0;
  std::int32_t take = std::min(n, room);
  if (take > 0) {
    std::memmove(at + take, at, tail);
    c->line_count = static_cast<std::int16_t>(c->line_count + copy_count_newlines(src, at, take));
    c->length = static_cast<std::int16_t>(c->length + take);
    src += take;
    n -= take;
    inserted += take;
  }
  // New chunks go between the cursor's chunk and what followed it, so they
  // are only added once the tail has moved out (a failed split keeps it).
  TextChunk* last = c;
  while (n > 0 && tail == 0) {
    TextChunk* fresh = chunk_link_after(last);
    if (fresh == nullptr) break;
    take = std::min<std::int32_t>(n, CHUNK_TEXT_MAX);
    fresh->line_count = static_cast<std::int16_t>(copy_count_newlines(src, fresh->text, take));
    fresh->length = static_cast<std::int16_t>(take);
    src += take;
    n -= take;
    inserted += take;
    last = fresh;
  }
  chunk_merge_next(last);
  b.length += inserted;
  for (std::int32_t& mark : b.marks) {
    if (mark > b.cursor_offset) mark += inserted;
  }
  b.modified = 1;
  normalise(b.cursor);
  normalise(b.top);
  return n;
}

int insert_or_report(const char* src, std::int32_t n) {
  if (text_insert(n, src) == 0) return 0;
  show_error(MSG_NO_ROOM);
  return -1;
}

namespace {

// Removes n characters at index `at` of chunk c, copying them to *dst (which
// advances) when it is not null, and zeroes the bytes they leave.
void cut_from_chunk(TextChunk* c, std::int32_t at, std::int32_t n, char** dst) {
  char* from = c->text + at;
  c->line_count = static_cast<std::int16_t>(c->line_count - copy_count_newlines(from, *dst, n));
  if (*dst != nullptr) *dst += n;
  std::memmove(from, from + n, c->length - at - n);
  c->length = static_cast<std::int16_t>(c->length - n);
  std::memset(c->text + c->length, 0, n);  // the vacated bytes
}

}  // namespace

void text_delete(std::int32_t n, char* dst) {
  EditBuffer& b = current_buffer;
  // Never more than follows the cursor: the buffer length stays exact.
  n = std::min(n, b.length - b.cursor_offset);
  if (n <= 0) return;
  TextChunk* c = b.cursor.chunk;
  std::int32_t at = static_cast<std::int32_t>(b.cursor.ptr - c->text);
  std::int32_t here = std::min(n, c->length - at);
  cut_from_chunk(c, at, here, &dst);
  std::int32_t left = n - here;
  TextChunk* s = c->next;
  while (s != nullptr && left >= s->length) {
    if (dst != nullptr) {
      std::memcpy(dst, s->text, s->length);
      dst += s->length;
    }
    left -= s->length;
    s = chunk_unlink(s);
  }
  if (s != nullptr && left > 0) cut_from_chunk(s, 0, left, &dst);
  chunk_merge_next(c);
  normalise(b.cursor);
  normalise(b.top);
  b.length -= n;
  for (std::int32_t& mark : b.marks) {
    if (mark > b.cursor_offset) mark = std::max(mark - n, b.cursor_offset);
  }
  b.modified = 1;
}

int text_replace_in_chunk(std::int32_t n, const char* src, std::int32_t count) {
  EditBuffer& b = current_buffer;
  TextChunk* c = b.cursor.chunk;
  const auto at = static_cast<std::int32_t>(b.cursor.ptr - c->text);
  const std::int32_t tail = c->length - at - n;
  const std::int32_t total = at + count + tail;
  c->line_count = static_cast<std::int16_t>(c->line_count - copy_count_newlines(c->text + at, nullptr, n));
  if (total <= CHUNK_TEXT_MAX) {
    std::memmove(c->text + at + count, c->text + at + n, static_cast<std::size_t>(tail));
    c->line_count = static_cast<std::int16_t>(c->line_count + copy_count_newlines(src, c->text + at, count));
    if (total < c->length) std::memset(c->text + total, 0, static_cast<std::size_t>(c->length - total));
    c->length = static_cast<std::int16_t>(total);
    b.cursor.ptr = c->text + at + count;
    chunk_merge_next(c);  // (also takes an emptied chunk out of the list's inside)
  } else {
    // The chunks the rest needs, first: a refusal then changes nothing.
    const std::int32_t extra = (total - 1) / CHUNK_TEXT_MAX;
    TextChunk* last = c;
    for (std::int32_t i = 0; i < extra; ++i) {
      TextChunk* fresh = chunk_link_after(last);
      if (fresh == nullptr) {
        while (last != c) {
          TextChunk* before = last->prev;
          chunk_unlink(last);
          last = before;
        }
        c->line_count = static_cast<std::int16_t>(c->line_count + copy_count_newlines(c->text + at, nullptr, n));
        return -1;
      }
      last = fresh;
    }
    // The new text and then the old tail, laid out from `at` on.
    const std::string rest = std::string(src, static_cast<std::size_t>(count)) +
                             std::string(c->text + at + n, static_cast<std::size_t>(tail));
    TextChunk* into = c;
    std::int32_t index = at;
    std::int32_t taken = 0;
    const auto size = static_cast<std::int32_t>(rest.size());
    c->line_count = static_cast<std::int16_t>(c->line_count - copy_count_newlines(c->text + at + n, nullptr, tail));
    while (taken < size) {
      const std::int32_t room = CHUNK_TEXT_MAX - index;
      const std::int32_t take = std::min(room, size - taken);
      into->line_count = static_cast<std::int16_t>(into->line_count +
                                                   copy_count_newlines(rest.data() + taken, into->text + index, take));
      into->length = static_cast<std::int16_t>(index + take);
      if (taken <= count && count <= taken + take) b.cursor = TextPos{into, into->text + index + (count - taken)};
      taken += take;
      if (taken < size) {
        into = into->next;
        index = 0;
      }
    }
    chunk_merge_next(last);
  }
  b.cursor_offset += count;
  b.length += count - n;
  b.modified = 1;
  normalise(b.cursor);
  normalise(b.top);
  return 0;
}

std::int32_t text_copy(std::int32_t n, char* dst) {
  TextPos p = current_buffer.cursor;
  std::int32_t copied = 0;
  while (copied < n) {
    std::int32_t ahead = p.chunk->length - static_cast<std::int32_t>(p.ptr - p.chunk->text);
    std::int32_t take = std::min(n - copied, ahead);
    std::memcpy(dst + copied, p.ptr, take);
    copied += take;
    if (p.chunk->next == nullptr) break;
    p.chunk = p.chunk->next;
    p.ptr = p.chunk->text;
  }
  return copied;
}

}  // namespace nib
