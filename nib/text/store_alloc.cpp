#include "nib/text/store_alloc.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "nib/platform/host_memory.h"
#include "nib/text/text_store.h"

namespace nib {

namespace {
int succeed_left = -1;  // allocations that still succeed before failures start; -1 = off
int fail_left = 0;      // failures still to come once succeed_left reached 0

// The chunk pool: host blocks carved into chunks in order; freed chunks are
// chained through their first bytes and handed out again first. Under the
// address sanitizer every chunk comes from the heap instead, so that it
// sees each chunk's bounds and lifetime.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif
#else
constexpr bool kPool = true;
#endif
constexpr std::size_t kChunkBytes = sizeof(TextChunk);
std::vector<void*> pool_blocks;  // every host block taken
char* carve_next = nullptr;      // the next chunk not yet handed out, in the newest block
char* carve_end = nullptr;
void* free_chunks = nullptr;

void* pool_chunk(bool whole) {
  if (void* c = free_chunks) {
    std::memcpy(&free_chunks, c, sizeof(void*));
    std::memset(c, 0, kChunkBytes);
    return c;
  }
  if (static_cast<std::size_t>(carve_end - carve_next) < kChunkBytes) {
    // The first block serves every small file: its pages come as touched.
    void* block = host_pages_alloc(whole && !pool_blocks.empty());
    if (block == nullptr) return nullptr;
    pool_blocks.push_back(block);
    carve_next = static_cast<char*>(block);
    carve_end = carve_next + kHostPagesBlock;
  }
  void* c = carve_next;  // fresh from the host: already zero
  carve_next += kChunkBytes;
  return c;
}
}  // namespace

void store_alloc_fail(int after, int times) {
  succeed_left = after;
  fail_left = after < 0 ? 0 : times;
}

void* store_calloc(std::size_t bytes, bool whole) {
  if (succeed_left == 0 && fail_left > 0) {
    --fail_left;
    return nullptr;
  }
  if (succeed_left > 0) --succeed_left;
  return kPool && bytes == kChunkBytes ? pool_chunk(whole) : std::calloc(1, bytes);
}

void store_free(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (!kPool || bytes != kChunkBytes) return std::free(block);
  std::memcpy(block, &free_chunks, sizeof(void*));
  free_chunks = block;
}

std::size_t store_pool_bytes() { return pool_blocks.size() * kHostPagesBlock; }

}  // namespace nib
