/*
 * Keeps sparse bit vectors: the handle points at a table of block pointers, a missing block reads
 * as zeros, and block_for_write makes one on demand. The whole-vector operations work by word or
 * by block, so they can pass over missing blocks cheaply. Searching and comparing look at whole
 * words, and so rely on the bits past the bit count being 0. A live count shared by vec_new and
 * vec_delete is checked when the outermost vec_close runs.
 */
#include "unweave/vec.h"

#include <cstddef>
#include <cstring>

#include "tk/check.h"
#include "tk/mem.h"

namespace {
constexpr const char* kModule = "vec";

// vec_test_bit has this size built into its shift by 12 and its mask 255, so the two must change
// together.
constexpr std::uint32_t kBlockWords = 256;  // 4096 bits, 512 bytes (vec_test_bit knows it)
constexpr std::size_t kBlockBytes = 2 * kBlockWords;

int nesting = 0;
std::int32_t vec_count = 0;

// A vector is the table of its block pointers (null: all of that block 0),
// with the word and bit counts in the 8 bytes before it.
constexpr std::size_t kHead = 8;

std::uint32_t* counts(const std::uint16_t* v) {
  return reinterpret_cast<std::uint32_t*>(const_cast<std::uint16_t*>(v)) - 2;
}
std::uint16_t** table(const std::uint16_t* v) {
  return reinterpret_cast<std::uint16_t**>(const_cast<std::uint16_t*>(v));
}
std::uint32_t block_count(std::uint32_t words) { return (words + kBlockWords - 1) / kBlockWords; }

std::uint16_t word(const std::uint16_t* v, std::uint32_t i) {
  const std::uint16_t* b = table(v)[i / kBlockWords];
  return b ? b[i % kBlockWords] : 0;
}

std::uint16_t* block_for_write(vec v, std::uint32_t b) {
  std::uint16_t*& p = table(v)[b];
  if (!p) p = static_cast<std::uint16_t*>(mem_alloc_zero(kBlockBytes));
  return p;
}

// Storing 0 into a missing block changes nothing, so no block is made for it.
void set_word(vec v, std::uint32_t i, std::uint16_t x) {
  if (x || table(v)[i / kBlockWords]) block_for_write(v, i / kBlockWords)[i % kBlockWords] = x;
}

using WordOp = std::uint16_t (*)(std::uint16_t, std::uint16_t);

// Each result word is computed before it is stored, so v1 may be the same vector as v2 or v3.
void combine(vec v1, const std::uint16_t* v2, const std::uint16_t* v3, WordOp op) {
  TK_CHECK(v1 && v2 && v3, "v1 && v2 && v3");
  TK_CHECK(vec_numbits(v1) == vec_numbits(v2) && vec_numbits(v1) == vec_numbits(v3),
           "vec_numbits(v1)==vec_numbits(v2) && vec_numbits(v1)==vec_numbits(v3)");
  for (std::uint32_t i = 0, n = vec_words(v1); i < n; ++i) {
    // The block of v1 must be missing too, or its old bits would survive the skip.
    if (i % kBlockWords == 0 && !table(v1)[i / kBlockWords] && !table(v2)[i / kBlockWords] &&
        !table(v3)[i / kBlockWords] && op(0, 0) == 0) {
      // Adds one less than a block because the loop's own increment supplies the last step.
      i += kBlockWords - 1;  // a block of zeros gives zeros
      continue;
    }
    set_word(v1, i, op(word(v2, i), word(v3, i)));
  }
}

// The words of the last block past the vector's end stay 0.
void clear_past_end(vec v) {
  // With 300 words the last block is 1, and its words 44 to 255 (424 bytes) are cleared.
  std::uint32_t words = vec_words(v), b = (words - 1) / kBlockWords;
  if (std::uint16_t* p = table(v)[b])
    std::memset(p + (words - b * kBlockWords), 0, 2 * ((b + 1) * kBlockWords - words));
}
}  // namespace

void vec_open() {
  if (nesting++ == 0) vec_count = 0;
}

// A close without a matching open is ignored.
void vec_close() {
  if (nesting == 0) return;
  if (--nesting == 0) TK_CHECK(vec_count == 0, "vec_count == 0");
}

void vec_abandon() {
  nesting = 0;
  vec_count = 0;
}

std::int32_t vec_live() { return vec_count; }

vec vec_new(std::uint32_t numbits) {
  if (numbits == 0) return nullptr;
  std::uint32_t words = (numbits + 15) / 16;
  // Only the header and a zeroed table are allocated here, so a new vector has no blocks and reads
  // as all 0.
  auto* h = static_cast<char*>(mem_alloc_zero(kHead + sizeof(std::uint16_t*) * block_count(words)));
  if (!h) return nullptr;
  ++vec_count;
  auto* v = reinterpret_cast<std::uint16_t*>(h + kHead);
  counts(v)[0] = words;
  counts(v)[1] = numbits;
  return v;
}

void vec_delete(vec v) {
  if (!v) return;
  for (std::uint32_t b = 0, n = block_count(vec_words(v)); b < n; ++b) mem_release(table(v)[b]);
  mem_release(counts(v));
  --vec_count;
}

vec vec_resize(vec v, std::uint32_t numbits) {
  vec w = vec_new(numbits);
  if (v && w) {
    // The blocks move over; words past the smaller end are cleared.
    std::uint32_t n = block_count(vec_words(v) < vec_words(w) ? vec_words(v) : vec_words(w));
    for (std::uint32_t b = 0; b < n; ++b) {
      table(w)[b] = table(v)[b];
      // The old table must let go of the block, since vec_delete below releases whatever it still
      // holds.
      table(v)[b] = nullptr;
    }
    clear_past_end(w);
    vec_trim(w);
  }
  vec_delete(v);
  return w;
}

void vec_set_bit(std::uint32_t b, vec v) {
  TK_CHECK(v && b < vec_numbits(v), "v && b < vec_numbits(v)");
  // Bit 5000 lies in word 312, which is word 56 of block 1, at bit 8.
  block_for_write(v, b / 16 / kBlockWords)[b / 16 % kBlockWords] |= static_cast<std::uint16_t>(1u << (b % 16));
}

void vec_clear_bit(std::uint32_t b, vec v) {
  TK_CHECK(v && b < vec_numbits(v), "v && b < vec_numbits(v)");
  // In a missing block the bit is already 0, so nothing is allocated.
  if (std::uint16_t* p = table(v)[b / 16 / kBlockWords])
    p[b / 16 % kBlockWords] &= static_cast<std::uint16_t>(~(1u << (b % 16)));
}

void vec_test_out_of_range() { tk::check_failed("b < vec_numbits(v)", __LINE__, kModule); }

// The search includes b itself. From b = 5 with word 0 equal to 0x0100, the shifted word is 8, and
// three more shifts bring b to 8.
std::uint32_t vec_next_set(std::uint32_t b, const std::uint16_t* v) {
  TK_CHECK(v, "v");
  std::uint32_t numbits = vec_numbits(v);
  if (b >= numbits) return numbits;
  std::uint32_t i = b / 16, words = vec_words(v);
  unsigned w = word(v, i) >> (b % 16);
  for (;;) {
    if (w & 1) return b;
    if (w) {
      ++b;
      w >>= 1;
      continue;
    }
    if (++i >= words) return numbits;
    // Whole blocks can be skipped only from a block boundary; a start inside a missing block steps
    // through its zero words first.
    if (i % kBlockWords == 0)
      while (i < words && !table(v)[i / kBlockWords]) i += kBlockWords;  // a block of zeros
    if (i >= words) return numbits;
    b = i * 16;
    w = word(v, i);
  }
}

void vec_and(vec v1, const std::uint16_t* v2, const std::uint16_t* v3) {
  combine(v1, v2, v3, [](std::uint16_t a, std::uint16_t b) -> std::uint16_t { return a & b; });
}
void vec_or(vec v1, const std::uint16_t* v2, const std::uint16_t* v3) {
  combine(v1, v2, v3, [](std::uint16_t a, std::uint16_t b) -> std::uint16_t { return a | b; });
}
void vec_xor(vec v1, const std::uint16_t* v2, const std::uint16_t* v3) {
  combine(v1, v2, v3, [](std::uint16_t a, std::uint16_t b) -> std::uint16_t { return a ^ b; });
}
void vec_and_not(vec v1, const std::uint16_t* v2, const std::uint16_t* v3) {
  combine(v1, v2, v3,
          [](std::uint16_t a, std::uint16_t b) -> std::uint16_t { return a & ~b; });
}

// Gives the blocks back but keeps the table and counts, so the handle stays usable at the same
// size.
void vec_zero(vec v) {
  TK_CHECK(v, "v");
  for (std::uint32_t b = 0, n = block_count(vec_words(v)); b < n; ++b) {
    mem_release(table(v)[b]);
    table(v)[b] = nullptr;
  }
}

void vec_fill(vec v) {
  TK_CHECK(v, "v");
  for (std::uint32_t b = 0, n = block_count(vec_words(v)); b < n; ++b)
    std::memset(block_for_write(v, b), 0xFF, kBlockBytes);
  // The fill also set the words and bits past the end, which have to return to 0: first the spare
  // words, then the top of the last word.
  clear_past_end(v);
  vec_trim(v);
}

void vec_copy(vec to, const std::uint16_t* from) {
  TK_CHECK(to && from && vec_numbits(to) == vec_numbits(from),
           "to && from && vec_numbits(to) == vec_numbits(from)");
  // A block missing in the source is zeroed in the target, not released, so the target may keep
  // blocks that hold only zeros.
  for (std::uint32_t b = 0, n = block_count(vec_words(to)); b < n; ++b) {
    if (const std::uint16_t* p = table(from)[b])
      std::memcpy(block_for_write(to, b), p, kBlockBytes);
    else if (std::uint16_t* q = table(to)[b])
      std::memset(q, 0, kBlockBytes);
  }
}

int vec_equal(const std::uint16_t* v1, const std::uint16_t* v2) {
  TK_CHECK(v1 && v2 && vec_numbits(v1) == vec_numbits(v2),
           "v1 && v2 && vec_numbits(v1) == vec_numbits(v2)");
  // Compares contents, not layout: a missing block equals one full of zeros.
  for (std::uint32_t i = 0, n = vec_words(v1); i < n; ++i)
    if (word(v1, i) != word(v2, i)) return 0;
  return 1;
}

void vec_trim(vec v) {
  TK_CHECK(v, "v");
  std::uint32_t rest = vec_numbits(v) % 16, last = vec_words(v) - 1;
  // For 20 bits, rest is 4 and the mask 0x000F. A rest of 0 means the last word is fully used, and
  // its mask would wipe it.
  if (std::uint16_t* p = table(v)[last / kBlockWords]; rest && p)
    p[last % kBlockWords] &= static_cast<std::uint16_t>((1u << rest) - 1);
}
