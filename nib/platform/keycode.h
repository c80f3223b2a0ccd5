// KeyCode: one raw key as the PC keyboard BIOS reports it. 1 to 255 is the
// character code; 0x100 + s is an extended key with scan code s (character
// code 0); 0 means no key; -1 is a mouse click that a caller handles itself.
#pragma once

#include <cstdint>

namespace nib {

using KeyCode = std::int16_t;

constexpr KeyCode KEYCODE_NONE = 0;
constexpr KeyCode KEYCODE_EXTENDED = 0x100;  // added to a scan code

// Extended keys of the PC keyboard the terminal can produce (0x100 + scan).
constexpr KeyCode KEYCODE_SHIFT_TAB = 0x10F;
constexpr KeyCode KEYCODE_F1 = 0x13B;        // F1..F10 are 0x13B..0x144
constexpr KeyCode KEYCODE_HOME = 0x147;
constexpr KeyCode KEYCODE_UP = 0x148;
constexpr KeyCode KEYCODE_PGUP = 0x149;
constexpr KeyCode KEYCODE_LEFT = 0x14B;
constexpr KeyCode KEYCODE_RIGHT = 0x14D;
constexpr KeyCode KEYCODE_END = 0x14F;
constexpr KeyCode KEYCODE_DOWN = 0x150;
constexpr KeyCode KEYCODE_PGDN = 0x151;
constexpr KeyCode KEYCODE_INS = 0x152;
constexpr KeyCode KEYCODE_DEL = 0x153;
constexpr KeyCode KEYCODE_SHIFT_F1 = 0x154;  // Shift F1..F10 are 0x154..0x15D
constexpr KeyCode KEYCODE_CTRL_F1 = 0x15E;   // Ctrl F1..F10 are 0x15E..0x167
constexpr KeyCode KEYCODE_ALT_F1 = 0x168;    // Alt F1..F10 are 0x168..0x171

}  // namespace nib
