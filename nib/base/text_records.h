// The text records: one chunk of a buffer's text and a position in it. The
// text store (nib/text/text_store.h) keeps their invariants; they stand here
// because the edit buffer record holds them.
#pragma once

#include <cstdint>

// Test builds compile the same sources with a tiny capacity so that short
// strings reach every split, merge and chunk boundary.
#ifndef NIB_CHUNK_TEXT_MAX
#define NIB_CHUNK_TEXT_MAX 2048
#endif

namespace nib {

constexpr int CHUNK_TEXT_MAX = NIB_CHUNK_TEXT_MAX;  // characters one chunk holds
constexpr int CHUNK_TEXT_AREA = CHUNK_TEXT_MAX + 2;  // text bytes: the characters and two zeros

// One block of a buffer's text. Allocated zero-filled, in one piece. The
// links are host pointers, so the record is 2072 bytes on a 64-bit host
// (2062 with 32-bit links); nothing stores it, only the text area is fixed.
struct TextChunk {
  TextChunk* next;              // following chunk; null in the last chunk
  TextChunk* prev;              // preceding chunk; null in the first chunk
  std::int16_t line_count;      // number of '\n' among the first `length` characters
  std::int16_t length;          // characters of text, 0 to CHUNK_TEXT_MAX
  char text[CHUNK_TEXT_AREA];   // the characters, then zero bytes to the end of the area
};
static_assert(CHUNK_TEXT_MAX <= 0x7FFF, "per-chunk counts are 16-bit");
static_assert(sizeof(TextChunk::text) == CHUNK_TEXT_MAX + 2);

// A position in one buffer's text. Normal when `ptr` addresses a character,
// or the terminator of the last chunk (the end of the text); a position on
// the terminator of a chunk that has a successor is not normal.
struct TextPos {
  TextChunk* chunk;  // the chunk that holds the position
  char* ptr;         // into chunk->text, from its first character to index `length`
};

}  // namespace nib
