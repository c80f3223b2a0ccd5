#include "unweave/image.h"

#include <cstring>

#include "tk/mem.h"

namespace {
constexpr std::uint32_t kBlockShift = 6;  // 64-byte blocks
constexpr std::uint32_t kBlock = 1u << kBlockShift;

struct image_chunk {  // one LEDATA's bytes (which follow it), kept until the image is built
  image_chunk* next;
  std::uint32_t offset;
  std::uint32_t n;
};
std::uint8_t* bytes_of(image_chunk* c) { return reinterpret_cast<std::uint8_t*>(c + 1); }

std::uint64_t below(unsigned bit) { return (std::uint64_t{1} << bit) - 1; }

// Index of block b among the present blocks.
std::uint32_t block_slot(const seg_rec* s, std::uint32_t b) {
  std::uint64_t w = s->present[b >> 6];
  return s->present_rank[b >> 6] + static_cast<std::uint32_t>(__builtin_popcountll(w & below(b & 63)));
}

void image_release_chunks(seg_rec* s) {
  for (auto* c = static_cast<image_chunk*>(s->chunks); c;) {
    image_chunk* next = c->next;
    mem_release(c);
    c = next;
  }
  s->chunks = s->chunks_tail = nullptr;
}

// Records kept as they came, for a segment whose data are sparse.
void add_chunk(seg_rec* s, std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t n) {
  auto* c = static_cast<image_chunk*>(mem_alloc(sizeof(image_chunk) + n));
  c->next = nullptr;
  c->offset = offset;
  c->n = n;
  std::memcpy(bytes_of(c), bytes, n);
  auto** tail = reinterpret_cast<image_chunk**>(&s->chunks_tail);
  if (*tail)
    (*tail)->next = c;
  else
    s->chunks = c;
  *tail = c;
}
}  // namespace

void image_add(seg_rec* s, std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t n) {
  if (n == 0) return;
  std::uint32_t end = offset + n, top = end > s->datatop ? end : s->datatop;
  if (!s->chunks) {
    if (2 * (s->held + n) >= top) {  // 64 bits: overlapping records are counted again
      // Still dense: written straight into the flat image, as most modules are.
      if (end > s->datamax) {
        std::uint32_t old = s->datamax;
        // Room for 1 KB more, and at least double, so that a segment written
        // record by record is not copied once per record.
        s->datamax = end + 1024;
        if (s->datamax < 2 * old) s->datamax = 2 * old < 0x10400 ? 2 * old : 0x10400;
        s->data = static_cast<std::uint8_t*>(mem_resize(s->data, s->datamax));
        std::memset(s->data + old, 0, s->datamax - old);
      }
      std::memcpy(s->data + offset, bytes, n);
      s->held += n;
      return;
    }
    // Sparse from here on: what the flat image holds becomes the first record.
    if (s->datatop) add_chunk(s, 0, s->data, s->datatop);
    mem_release(s->data);
    s->data = nullptr;
    s->datamax = 0;
  }
  add_chunk(s, offset, bytes, n);
}

void image_build(seg_rec* s) {
  auto* chunks = static_cast<image_chunk*>(s->chunks);
  if (!chunks) {
    s->flattop = s->data ? s->datatop : 0;
    return;
  }
  std::uint32_t nblocks = (s->datatop + kBlock - 1) >> kBlockShift, words = (nblocks + 63) / 64;
  s->present = static_cast<std::uint64_t*>(mem_alloc_zero(8 * words));
  for (image_chunk* c = chunks; c; c = c->next)
    for (std::uint32_t b = c->offset >> kBlockShift; b <= (c->offset + c->n - 1) >> kBlockShift; ++b)
      s->present[b >> 6] |= std::uint64_t{1} << (b & 63);
  std::uint32_t held = 0;
  s->present_rank = static_cast<std::uint32_t*>(mem_alloc(4 * words));
  for (std::uint32_t w = 0; w < words; ++w) {
    s->present_rank[w] = held;
    held += static_cast<std::uint32_t>(__builtin_popcountll(s->present[w]));
  }
  if (2 * held >= nblocks) {
    // Dense: one flat array, read without the block map.
    s->data = static_cast<std::uint8_t*>(mem_alloc_zero(s->datatop));
    s->datamax = s->flattop = s->datatop;
    for (image_chunk* c = chunks; c; c = c->next) std::memcpy(s->data + c->offset, bytes_of(c), c->n);
    mem_release(s->present);
    mem_release(s->present_rank);
    s->present = nullptr;
    s->present_rank = nullptr;
  } else {
    s->blocks = static_cast<std::uint8_t*>(mem_alloc_zero(std::size_t{held} * kBlock));
    for (image_chunk* c = chunks; c; c = c->next)
      for (std::uint32_t o = c->offset, end = c->offset + c->n; o < end;) {
        std::uint32_t run = kBlock - (o & (kBlock - 1));
        if (run > end - o) run = end - o;
        std::memcpy(s->blocks + std::size_t{block_slot(s, o >> kBlockShift)} * kBlock + (o & (kBlock - 1)),
                    bytes_of(c) + (o - c->offset), run);
        o += run;
      }
  }
  image_release_chunks(s);
}

void image_release(seg_rec* s) {
  image_release_chunks(s);
  mem_release(s->data);
  mem_release(s->present);
  mem_release(s->present_rank);
  mem_release(s->blocks);
  s->data = s->blocks = nullptr;
  s->present = nullptr;
  s->present_rank = nullptr;
  s->flattop = s->datamax = s->held = 0;
}

std::uint8_t seg_image_byte(const seg_rec* s, std::uint32_t o) {
  if (o >= s->datatop) return 0;
  if (s->data) return s->data[o];
  if (!s->present) return 0;
  std::uint32_t b = o >> kBlockShift;
  if (!(s->present[b >> 6] >> (b & 63) & 1)) return 0;
  return s->blocks[std::size_t{block_slot(s, b)} * kBlock + (o & (kBlock - 1))];
}
