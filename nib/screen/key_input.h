// Key input: the interruption poll of long operations and the menu nesting
// level.
#pragma once

#include <cstdint>

namespace nib {

// 0 in the main loop, one more for each open menu, -1 while the help viewer
// or the file pick list owns the screen.
extern std::int16_t menu_depth;

// 1 when a Ctrl-Break or a critical error was pending: message 39 "Command
// interrupted" or 86 "Hardware error on device" has been shown and the
// caller stops. 0 when nothing was pending.
int check_interrupt();

}  // namespace nib
