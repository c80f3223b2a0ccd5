// The mouse layer's hooks that the display driver reads: the pointer state
// and the poll that turns clicks into key codes.
#pragma once

#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

// 0 no mouse, 1 pointer shown, 2 pointer hidden because a key was typed.
extern std::int16_t mouse_state;

// A KeyCode made from mouse activity, or 0. Called by bios_poll_key when no
// key is waiting.
KeyCode mouse_poll();

}  // namespace nib
