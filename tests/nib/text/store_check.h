// Test helpers for the text store: an invariant check of the current
// buffer and small set-up helpers.
#pragma once

#include <string>
#include <vector>

#include "nib/text/text_store.h"

namespace nib::test {

// The first violated invariant of the current buffer's chunk list, cursor,
// window top and marks, or "" when all hold.
std::string store_violation();

// The whole text of the current buffer, read chunk by chunk.
std::string buffer_text();

// The lengths of the current buffer's chunks, in list order.
std::vector<int> chunk_lengths();

// Puts the cursor (and the window top, when `top_too`) at offset `offset`.
void put_cursor(std::int32_t offset, bool top_too = true);

// A fresh store with `text` in buffer 1 and the cursor at offset 0.
void fresh_store(const std::string& text = "");

}  // namespace nib::test
