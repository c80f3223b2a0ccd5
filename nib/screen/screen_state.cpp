#include "nib/screen/screen_state.h"

namespace nib {
std::int16_t window_top_row = 2;
std::int16_t message_row = 1;
int pending_key = 0;
std::int16_t menubar_mode = 0;
}  // namespace nib
