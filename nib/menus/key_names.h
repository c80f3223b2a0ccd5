// Key names: the name of each key map entry as the menus show it, the key
// of a name, and the key that labels a command in the menus.
#pragma once

#include <string_view>

#include "nib/base/key_map.h"

namespace nib {

// Key names: "Ctrl A" .. "Ctrl _" for the control keys, the PC key names for
// the extended keys the keyboard has ("Alt F", "F1", "Ctrl PgUp", ...) and
// "<s>" for every other scan code s. Each fits a 12-byte slot.
constexpr int kKeyNameBytes = 12;

// The name of key map entry `index` (0-30, 32-287); null for 31 and outside.
const char* key_name(int index);

// The raw key named `name`: a name of the table as the menus show it
// ("Ctrl K", "Alt F1", "Shift F7", "<200>"), or, for a control name with its
// control form in parentheses, the part before them ("Bksp", "Tab", "cr",
// "Esc"). Case counts. 0 for any other text.
KeyCode key_of_name(std::string_view name);

// The name of the first key bound to command c, control keys in index order
// first, then extended keys in scan-code order; null for c = 0 or when no
// key is bound to it. Labels the menu items.
const char* key_name_of_command(int c);

}  // namespace nib
