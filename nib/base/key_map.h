// The key map's layout and lookup. The KeyMap (settings.key_map) is
// 288 command codes: index 0-30 the control keys 1 (Ctrl A) to 31 (Ctrl _),
// index 31 reserved (always 0), index 32 + s the extended key 0x100 + s. A
// command code of 0 means the key is not bound. Printable characters (32-255)
// are not in the map: they always insert themselves.
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/settings.h"
#include "nib/platform/keycode.h"

namespace nib {

using KeyMap = std::array<std::uint8_t, kKeyMapSize>;

constexpr int kKeyMapReserved = 31;  // the entry between the control and the extended keys
constexpr int kKeyMapExtended = 32;  // index of scan code 0
constexpr int kControlKeys = 31;     // control keys 1 to 31
constexpr int kScanCodes = 256;      // extended keys 0x100 to 0x1FF

// The key map index of raw key k: k - 1 for a control key (1-31), 32 + s
// for an extended key 0x100 + s; -1 for every other value (no entry).
int keymap_index(KeyCode k);

// The command bound to raw key k in `map`; 0 when unbound or not in the map.
int keymap_command(const KeyMap& map, KeyCode k);

// 1 when `map` binds Alt F (scan code 33) to command 51 (open the File
// menu): the menu bar is then shown permanently (menubar_mode).
int keymap_wants_menubar(const KeyMap& map);

}  // namespace nib
