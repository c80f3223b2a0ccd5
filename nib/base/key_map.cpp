// Key map lookups: the entry of a raw key and the menu bar rule.
#include "nib/base/key_map.h"

#include "nib/base/command_codes.h"

namespace nib {

namespace {

constexpr int kAltFScan = 33;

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

int keymap_wants_menubar(const KeyMap& map) { return map[kKeyMapExtended + kAltFScan] == CMD_MENU_FILE ? 1 : 0; }

}  // namespace nib
