// Position level of the text store: stepping, line walks and seeks.
#include <cstring>

#include "nib/text/text_store.h"

namespace nib {

namespace {

std::int32_t index_of(const TextPos& p) { return static_cast<std::int32_t>(p.ptr - p.chunk->text); }

// Newlines among the n characters from `from` (no copy).
std::int32_t newlines_in(const char* from, std::int32_t n) { return copy_count_newlines(from, nullptr, n); }

}  // namespace

void normalise(TextPos& p) {
  while (index_of(p) >= p.chunk->length && p.chunk->next != nullptr) {
    p.chunk = p.chunk->next;
    p.ptr = p.chunk->text;
  }
}

std::int32_t pos_offset(TextPos p) {
  std::int32_t offset = index_of(p);
  for (TextChunk* c = p.chunk->prev; c != nullptr; c = c->prev) offset += c->length;
  return offset;
}

std::int32_t pos_distance(TextPos a, TextPos b) { return pos_offset(a) - pos_offset(b); }

void pos_step(TextPos& p, std::int32_t n) {
  std::int32_t at = index_of(p);
  while (n > 0) {
    std::int32_t ahead = p.chunk->length - at;
    if (n < ahead || p.chunk->next == nullptr) {
      at += n < ahead ? n : ahead;  // stops at the end of the text
      break;
    }
    n -= ahead;
    p.chunk = p.chunk->next;
    at = 0;
  }
  while (n < 0) {
    if (at >= -n) {
      at += n;
      break;
    }
    if (p.chunk->prev == nullptr) {
      at = 0;  // stops at the start of the text
      break;
    }
    n += at + 1;  // onto the last character of the previous chunk
    p.chunk = p.chunk->prev;
    at = p.chunk->length - 1;
  }
  p.ptr = p.chunk->text + at;
  normalise(p);
}

std::int32_t pos_rest_of_line(TextPos& p) {
  std::int32_t passed = 0;
  for (;;) {
    std::int32_t at = index_of(p);
    std::int32_t ahead = p.chunk->length - at;
    if (auto* nl = static_cast<char*>(std::memchr(p.ptr, '\n', ahead))) {
      passed += static_cast<std::int32_t>(nl - p.ptr);
      p.ptr = nl;
      return passed + 1;
    }
    passed += ahead;
    if (p.chunk->next == nullptr) {
      p.ptr = p.chunk->text + p.chunk->length;
      return passed + 1;
    }
    p.chunk = p.chunk->next;
    p.ptr = p.chunk->text;
  }
}

std::int32_t pos_next_line(TextPos& p) {
  std::int32_t passed = pos_rest_of_line(p) - 1;
  if (*p.ptr == '\n') {
    pos_step(p, 1);
    ++passed;
  }
  return passed;
}

std::int32_t pos_line_start(TextPos& p) {
  std::int32_t passed = 0;
  for (;;) {
    const char* start = p.chunk->text;
    const auto* newline = static_cast<const char*>(memrchr(start, '\n', static_cast<std::size_t>(p.ptr - start)));
    const char* q = newline != nullptr ? newline + 1 : start;
    passed += static_cast<std::int32_t>(p.ptr - q);
    p.ptr = const_cast<char*>(q);
    if (q > start || p.chunk->prev == nullptr) break;
    // At a chunk's first character: the line may go on in the previous chunk.
    TextChunk* prev = p.chunk->prev;
    if (prev->text[prev->length - 1] == '\n') break;
    p.chunk = prev;
    p.ptr = prev->text + prev->length - 1;
    ++passed;
  }
  normalise(p);
  return passed;
}

std::int32_t pos_seek(TextPos& p, std::int32_t p_offset, std::int32_t target) {
  std::int32_t at = index_of(p);
  std::int32_t base = p_offset - at;  // offset of the chunk's first character
  std::int32_t delta = 0;
  TextChunk* c = p.chunk;
  if (target < p_offset) {
    delta -= newlines_in(c->text, at);
    while (base > target && c->prev != nullptr) {
      c = c->prev;
      delta -= c->line_count;
      base -= c->length;
    }
    at = 0;
  } else if (base + c->length < target) {
    delta -= newlines_in(c->text, at);
    while (base + c->length < target && c->next != nullptr) {
      delta += c->line_count;
      base += c->length;
      c = c->next;
    }
    at = 0;
  } else {
    base = p_offset;
  }
  // Within the chunk: from index `at` (offset base) forward to the target.
  std::int32_t d = target - base;
  if (d < 0) d = 0;
  if (d > c->length - at) d = c->length - at;
  delta += newlines_in(c->text + at, d);
  p.chunk = c;
  p.ptr = c->text + at + d;
  normalise(p);
  return delta;
}

}  // namespace nib
