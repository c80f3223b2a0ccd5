// Screen-wide state shared by the drawing, message and input code.
#pragma once

#include <cstdint>

namespace nib {

extern std::int16_t window_top_row;  // first screen row of the text window (from reserved_rows)
extern std::int16_t message_row;     // screen row used for messages
// Nonzero while a key waits or output is suppressed: -1 suppresses status-line
// and intermediate screen output (start-up, loading several files).
extern int pending_key;
// Set at start-up when Alt F opens the File menu: the menu bar then stands
// on the bar row permanently, with the "NIB V3.00" label beside it.
extern std::int16_t menubar_mode;

}  // namespace nib
