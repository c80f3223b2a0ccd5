// Fixed-size bit vectors. A vector is a handle to an array of 16-bit words
// (bit b is bit (b mod 16) of word (b div 16)), held in blocks of 4096 bits
// that are made only when a bit in them is set, so that a vector of a whole
// 64 KB segment with few bits set takes little memory. The word count and the
// bit count are kept in two 32-bit header fields just before the handle. Bits
// at or above the bit count are always 0 after vec_new, vec_resize and
// vec_fill. Read and write it only through these operations.
#pragma once

#include <cstdint>

using vec = std::uint16_t*;

void vec_open();   // nests; the outermost open zeroes the live count
void vec_close();  // outermost close checks "vec_count == 0"
void vec_abandon();  // forgets every vector after a trapped run freed them wholesale

// The counts sit in the header just before the handle.
inline std::uint32_t vec_words(const std::uint16_t* v) { return reinterpret_cast<const std::uint32_t*>(v)[-2]; }
inline std::uint32_t vec_numbits(const std::uint16_t* v) { return reinterpret_cast<const std::uint32_t*>(v)[-1]; }
std::int32_t vec_live();

vec vec_new(std::uint32_t numbits);        // 0 gives null, uncounted
void vec_delete(vec v);                    // null: nothing
vec vec_resize(vec v, std::uint32_t numbits);  // keeps the bits that still fit; 0 frees
void vec_set_bit(std::uint32_t b, vec v);
void vec_clear_bit(std::uint32_t b, vec v);
[[noreturn]] void vec_test_out_of_range();  // fails "b < vec_numbits(v)"
// Null v gives 0. Inline, since the listing asks it of every instruction:
// the handle is the table of 4096-bit blocks, a null block all 0.
inline int vec_test_bit(std::uint32_t b, const std::uint16_t* v) {
  if (!v) return 0;
  if (b >= vec_numbits(v)) vec_test_out_of_range();
  const std::uint16_t* block = reinterpret_cast<const std::uint16_t* const*>(v)[b >> 12];
  return block ? (block[(b >> 4) & 255] >> (b & 15)) & 1 : 0;
}
std::uint32_t vec_next_set(std::uint32_t b, const std::uint16_t* v);  // numbits when none
void vec_and(vec v1, const std::uint16_t* v2, const std::uint16_t* v3);
void vec_or(vec v1, const std::uint16_t* v2, const std::uint16_t* v3);
void vec_xor(vec v1, const std::uint16_t* v2, const std::uint16_t* v3);
void vec_and_not(vec v1, const std::uint16_t* v2, const std::uint16_t* v3);
void vec_zero(vec v);
void vec_fill(vec v);
void vec_copy(vec to, const std::uint16_t* from);
int vec_equal(const std::uint16_t* v1, const std::uint16_t* v2);
void vec_trim(vec v);
