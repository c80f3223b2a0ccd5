// The keys qconfig answers to, beside the extended keys of keycode.h.
#pragma once

#include "nib/platform/keycode.h"

namespace nib::qconfig {

constexpr KeyCode kBksp = 8;
constexpr KeyCode kTab = 9;
constexpr KeyCode kEnter = 13;
constexpr KeyCode kEsc = 27;
constexpr KeyCode kSpace = 32;
constexpr KeyCode kF2 = KEYCODE_F1 + 1;
constexpr KeyCode kF3 = KEYCODE_F1 + 2;
constexpr KeyCode kF10 = KEYCODE_F1 + 9;
// A Ctrl-\ break comes as the empty extended key.
constexpr KeyCode kBreak = KEYCODE_EXTENDED;

}  // namespace nib::qconfig
