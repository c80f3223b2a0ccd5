// The text store's heap: zero-filled blocks that can be refused, with the
// test countdown of store_alloc_fail (text_store.h).
#pragma once

#include <cstddef>

namespace nib {

void* store_calloc(std::size_t bytes);  // zero-filled block, or null
void store_free(void* block);

}  // namespace nib
