// The edit buffer records themselves; nib/files/buffers.cpp works on them.
#include "nib/base/edit_buffer.h"

namespace nib {

std::array<EditBuffer, BUFFER_COUNT> buffer_slots{};
EditBuffer current_buffer{};
int current_index = 0;

}  // namespace nib
