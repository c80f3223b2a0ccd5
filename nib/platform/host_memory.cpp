#include "nib/platform/host_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace nib {

void* host_pages_alloc(bool huge_pages) {
  // Map twice the size and keep the aligned middle, so that the block can sit
  // on one huge page.
  const std::size_t n = kHostPagesBlock;
  void* raw = mmap(nullptr, 2 * n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<std::uintptr_t>(raw);
  std::uintptr_t aligned = (start + n - 1) & ~(n - 1);
  if (aligned > start) munmap(raw, aligned - start);
  std::uintptr_t end = start + 2 * n;
  if (end > aligned + n) munmap(reinterpret_cast<void*>(aligned + n), end - (aligned + n));
  void* block = reinterpret_cast<void*>(aligned);
  if (huge_pages) madvise(block, n, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
  return block;
}

void host_pages_free(void* block) {
  if (block) munmap(block, kHostPagesBlock);
}

}  // namespace nib
