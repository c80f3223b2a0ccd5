// STAND-IN until the part-of-buffer chooser exists: the range File Write
// asks for.
#pragma once

#include <cstdint>

namespace nib {

constexpr int RANGE_TAG = 5;  // item "Tag": from the cursor to the TAG

// Lets the user choose a part of the buffer, the list opening on item
// `item`: sets MARK_RETURN to the cursor's offset, puts the cursor at the
// start of the range and answers its length; 0 or less when cancelled or
// empty (the cursor then stays).
std::int32_t choose_range(int item, int keep_end, int as_popup);

// Test hook: the next choose_range chooses the range from offset `start`
// of length `length` (length <= 0: the answer, as a cancel). Each call notes
// "range <item>".
void range_standin_answer(std::int32_t start, std::int32_t length);

}  // namespace nib
