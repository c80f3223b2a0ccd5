// File Write's writing of a chosen part of the buffer.
#pragma once

#include <cstdint>

namespace nib {

// File Write: lets the user choose the part of the buffer (the chooser opens
// on "Tag") and writes it to `name`, after question 9 when the file exists,
// with the ^Z end mark when append_eof is set; the cursor goes back where it
// was. 1 when written (an interruption ends it early, the file written so
// far); the chooser's result (0 or less) when the choice was cancelled; 0
// after message 10 when the file cannot be created, or message 12 when a
// write failed (the file stays as far as written).
std::int32_t write_range(const char* name);

}  // namespace nib
