#include "unweave/vec.h"

#include <cstring>

#include "tk/check.h"
#include "tk/mem.h"

namespace {
constexpr const char* kModule = "vec";

int nesting = 0;
std::int32_t vec_count = 0;

// The header sits in the 8 bytes before the word array.
std::uint32_t* header(const std::uint16_t* v) {
  return reinterpret_cast<std::uint32_t*>(const_cast<std::uint16_t*>(v)) - 2;
}

using WordOp = std::uint16_t (*)(std::uint16_t, std::uint16_t);

void combine(vec v1, const std::uint16_t* v2, const std::uint16_t* v3, WordOp op) {
  TK_CHECK(v1 && v2 && v3, "v1 && v2 && v3");
  TK_CHECK(vec_numbits(v1) == vec_numbits(v2) && vec_numbits(v1) == vec_numbits(v3),
           "vec_numbits(v1)==vec_numbits(v2) && vec_numbits(v1)==vec_numbits(v3)");
  for (std::uint32_t i = 0, n = vec_words(v1); i < n; ++i) v1[i] = op(v2[i], v3[i]);
}
}  // namespace

void vec_open() {
  if (nesting++ == 0) vec_count = 0;
}

void vec_close() {
  if (nesting == 0) return;
  if (--nesting == 0) TK_CHECK(vec_count == 0, "vec_count == 0");
}

void vec_abandon() {
  nesting = 0;
  vec_count = 0;
}

std::uint32_t vec_words(const std::uint16_t* v) { return header(v)[0]; }
std::uint32_t vec_numbits(const std::uint16_t* v) { return header(v)[1]; }
std::int32_t vec_live() { return vec_count; }

vec vec_new(std::uint32_t numbits) {
  if (numbits == 0) return nullptr;
  std::uint32_t words = (numbits + 15) / 16;
  auto* block = static_cast<std::uint32_t*>(mem_alloc_zero(8 + 2 * std::size_t{words}));
  if (!block) return nullptr;
  ++vec_count;
  block[0] = words;
  block[1] = numbits;
  return reinterpret_cast<std::uint16_t*>(block + 2);
}

void vec_delete(vec v) {
  if (!v) return;
  mem_release(header(v));
  --vec_count;
}

vec vec_resize(vec v, std::uint32_t numbits) {
  vec w = vec_new(numbits);
  if (v && w) {
    std::uint32_t n = vec_words(v) < vec_words(w) ? vec_words(v) : vec_words(w);
    std::memcpy(w, v, 2 * std::size_t{n});
    vec_trim(w);
  }
  vec_delete(v);
  return w;
}

void vec_set_bit(std::uint32_t b, vec v) {
  TK_CHECK(v && b < vec_numbits(v), "v && b < vec_numbits(v)");
  v[b / 16] |= static_cast<std::uint16_t>(1u << (b % 16));
}

void vec_clear_bit(std::uint32_t b, vec v) {
  TK_CHECK(v && b < vec_numbits(v), "v && b < vec_numbits(v)");
  v[b / 16] &= static_cast<std::uint16_t>(~(1u << (b % 16)));
}

int vec_test_bit(std::uint32_t b, const std::uint16_t* v) {
  if (!v) return 0;
  TK_CHECK(b < vec_numbits(v), "b < vec_numbits(v)");
  return (v[b / 16] >> (b % 16)) & 1;
}

std::uint32_t vec_next_set(std::uint32_t b, const std::uint16_t* v) {
  TK_CHECK(v, "v");
  std::uint32_t numbits = vec_numbits(v);
  if (b >= numbits) return numbits;
  std::uint32_t i = b / 16, words = vec_words(v);
  unsigned w = v[i] >> (b % 16);
  for (;;) {
    if (w & 1) return b;
    if (w) {
      ++b;
      w >>= 1;
      continue;
    }
    if (++i >= words) return numbits;
    b = i * 16;
    w = v[i];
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

void vec_zero(vec v) {
  TK_CHECK(v, "v");
  std::memset(v, 0, 2 * std::size_t{vec_words(v)});
}

void vec_fill(vec v) {
  TK_CHECK(v, "v");
  std::memset(v, 0xFF, 2 * std::size_t{vec_words(v)});
  vec_trim(v);
}

void vec_copy(vec to, const std::uint16_t* from) {
  TK_CHECK(to && from && vec_numbits(to) == vec_numbits(from),
           "to && from && vec_numbits(to) == vec_numbits(from)");
  std::memcpy(to, from, 2 * std::size_t{vec_words(to)});
}

int vec_equal(const std::uint16_t* v1, const std::uint16_t* v2) {
  TK_CHECK(v1 && v2 && vec_numbits(v1) == vec_numbits(v2),
           "v1 && v2 && vec_numbits(v1) == vec_numbits(v2)");
  return std::memcmp(v1, v2, 2 * std::size_t{vec_words(v1)}) == 0;
}

void vec_trim(vec v) {
  TK_CHECK(v, "v");
  std::uint32_t rest = vec_numbits(v) % 16;
  if (rest) v[vec_words(v) - 1] &= static_cast<std::uint16_t>((1u << rest) - 1);
}
