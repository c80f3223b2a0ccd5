// Key map lookups: the entry of a raw key, the menu bar rule, and the key
// that labels a command in the menus.
#include "nib/menus/key_map.h"

namespace nib {

namespace {

constexpr int kAltFScan = 33;
constexpr int kOpenFileMenu = 51;

}  // namespace

int keymap_index(KeyCode k) {
  if (k >= 1 && k <= kControlKeys) return k - 1;
  if (k >= KEYCODE_EXTENDED && k < KEYCODE_EXTENDED + kScanCodes) return kKeyMapExtended + (k - KEYCODE_EXTENDED);
  return -1;
}

int keymap_command(const KeyMap& map, KeyCode k) {
  const int i = keymap_index(k);
  return i < 0 ? 0 : map[static_cast<std::size_t>(i)];
}

int keymap_wants_menubar(const KeyMap& map) { return map[kKeyMapExtended + kAltFScan] == kOpenFileMenu ? 1 : 0; }

const char* key_name_of_command(int c) {
  if (c == 0) return nullptr;
  // Index order is control keys first, then scan-code order.
  for (int i = 0; i < kKeyMapSize; ++i) {
    if (i != kKeyMapReserved && settings.key_map[static_cast<std::size_t>(i)] == c) return key_name(i);
  }
  return nullptr;
}

}  // namespace nib
