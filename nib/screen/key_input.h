// Key input: every key the editor acts on, the interruption poll of long
// operations and the menu nesting level.
#pragma once

#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

// Input modes, the argument of get_input.
constexpr int INPUT_EDIT = 0;    // the main loop
constexpr int INPUT_PROMPT = 1;  // line input and questions
constexpr int INPUT_MENU = 2;    // menu bar and pull-down menus
constexpr int INPUT_WAIT = -1;   // waiting for Esc after an error message

// get_input results besides characters (1-255) and negated command codes.
constexpr int INPUT_NOTHING = 0;         // an unbound key: read again
constexpr int INPUT_CANCEL = -255;       // Esc in a prompt or menu, a deferred command, an interrupt
constexpr int INPUT_MOUSE_CANCEL = -254;  // a click the help viewer or the pick list handles

// The next input item in `mode`.
int get_input(int mode);

// One raw key, waiting for it.
KeyCode wait_key();

// 0 in the main loop, one more for each open menu, -1 while the help viewer
// or the file pick list owns the screen.
extern std::int16_t menu_depth;

// 1 when a Ctrl-Break or a critical error was pending: message 39 "Command
// interrupted" or 86 "Hardware error on device" has been shown and the
// caller stops. 0 when nothing was pending.
int check_interrupt();

}  // namespace nib
