// The input values and modes of get_input (nib/screen/key_input.h): 1-255 a
// character; -1 to -152 the negated command code bound to the key; the
// values below.
#pragma once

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

}  // namespace nib
