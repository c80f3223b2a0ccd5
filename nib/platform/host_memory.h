// Large blocks of zeroed memory straight from the host, on huge pages where
// the host has them: a big file fills thousands of chunks, and touching them
// page by page costs more than reading the file.
#pragma once

#include <cstddef>

namespace nib {

constexpr std::size_t kHostPagesBlock = 2u << 20;  // the unit of host_pages_alloc

// A zeroed block of kHostPagesBlock bytes, aligned to its size; null when the
// host refuses. With `huge_pages` false the block is made of ordinary pages,
// each zeroed when first touched, so that a block of which only a little is
// used (the first one, for a small file) does not cost a whole huge page
// zeroed at start-up.
void* host_pages_alloc(bool huge_pages = true);
void host_pages_free(void* block);

}  // namespace nib
