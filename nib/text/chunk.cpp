// Chunk level of the text store: allocating, linking, splitting and merging.
#include <cstring>

#include "nib/base/edit_buffer.h"
#include "nib/text/store_alloc.h"
#include "nib/text/text_store.h"

namespace nib {

namespace {

TextChunk* link_after(TextChunk* c, TextChunk* fresh) {
  if (fresh == nullptr) return nullptr;
  TextChunk* after = c != nullptr ? c->next : current_buffer.first_chunk;
  fresh->prev = c;
  fresh->next = after;
  if (after != nullptr) after->prev = fresh;
  if (c != nullptr) {
    c->next = fresh;
  } else {
    current_buffer.first_chunk = fresh;
  }
  return fresh;
}

}  // namespace

TextChunk* chunk_alloc() { return static_cast<TextChunk*>(store_calloc(sizeof(TextChunk))); }

TextChunk* chunk_link_after(TextChunk* c) { return link_after(c, chunk_alloc()); }

TextChunk* chunk_unlink(TextChunk* c) {
  if (c->prev == nullptr && c->next == nullptr) {
    // A list is never empty: the only chunk stays, emptied.
    std::memset(c->text, 0, CHUNK_TEXT_MAX);
    c->line_count = 0;
    c->length = 0;
    return nullptr;
  }
  TextChunk* next = c->next;
  if (c->prev != nullptr) {
    c->prev->next = next;
  } else {
    current_buffer.first_chunk = next;
  }
  if (next != nullptr) next->prev = c->prev;
  store_free(c, sizeof(TextChunk));
  return next;
}

int chunk_split(TextPos p) {
  TextChunk* c = p.chunk;
  int at = static_cast<int>(p.ptr - c->text);
  int tail = c->length - at;
  if (tail <= 0) return 1;
  auto* fresh = link_after(c, static_cast<TextChunk*>(store_calloc(sizeof(TextChunk), false)));
  if (fresh == nullptr) return 0;
  int newlines = copy_count_newlines(p.ptr, fresh->text, tail);
  fresh->length = static_cast<std::int16_t>(tail);
  fresh->line_count = static_cast<std::int16_t>(newlines);
  c->length = static_cast<std::int16_t>(at);
  c->line_count = static_cast<std::int16_t>(c->line_count - newlines);
  std::memset(p.ptr, 0, tail);
  return 1;
}

void chunk_merge_next(TextChunk* c) {
  TextChunk* next = c->next;
  if (next == nullptr || c->length + next->length > CHUNK_TEXT_MAX) return;
  std::memcpy(c->text + c->length, next->text, next->length);
  c->length = static_cast<std::int16_t>(c->length + next->length);
  c->line_count = static_cast<std::int16_t>(c->line_count + next->line_count);
  chunk_unlink(next);
}

int copy_count_newlines(const char* src, char* dst, std::int32_t n) {
  if (n <= 0) return 0;
  // Count before moving: with overlap the move overwrites the source. The
  // compiler turns the fixed-length inner loop into vector compares, which
  // beat a memchr per line on text of short lines.
  int newlines = 0;
  const char* p = src;
  for (std::int32_t left = n; left >= 64; left -= 64, p += 64) {
    unsigned char block = 0;
    for (int i = 0; i < 64; ++i) block = static_cast<unsigned char>(block + (p[i] == '\n'));
    newlines += block;
  }
  for (; p < src + n; ++p) newlines += *p == '\n';
  if (dst != nullptr) std::memmove(dst, src, n);
  return newlines;
}

}  // namespace nib
