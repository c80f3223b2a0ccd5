// The text store's heap: zero-filled blocks that can be refused, with the
// test countdown of store_alloc_fail (text_store.h). Chunks come from a pool
// carved out of large host blocks; a freed chunk is kept for the next one.
#pragma once

#include <cstddef>

namespace nib {

void* store_calloc(std::size_t bytes);  // zero-filled block, or null
void store_free(void* block, std::size_t bytes);  // bytes as given to store_calloc

// Bytes of host memory the store's chunk pool holds (in use or free).
std::size_t store_pool_bytes();

}  // namespace nib
