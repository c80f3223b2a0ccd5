// The text store's heap: zero-filled blocks that can be refused, with the
// test countdown of store_alloc_fail (text_store.h). Chunks come from a pool
// carved out of large host blocks; a freed chunk is kept for the next one.
#pragma once

#include <cstddef>

namespace nib {

// A zero-filled block, or null. `whole` says that a chunk is to be filled
// with new text at once (a load, a long insertion): when the pool grows for
// it, it grows by huge pages. A chunk a split takes is filled a tail at a
// time, between other edits, and the host hands out ordinary pages for that
// faster.
void* store_calloc(std::size_t bytes, bool whole = true);
void store_free(void* block, std::size_t bytes);  // bytes as given to store_calloc

// Bytes of host memory the store's chunk pool holds (in use or free).
std::size_t store_pool_bytes();

}  // namespace nib
