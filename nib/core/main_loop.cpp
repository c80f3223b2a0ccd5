// The main loop and the key map guard.
#include <array>
#include <cstring>

#include "nib/base/settings.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/text/editing.h"

namespace nib {
namespace {

constexpr int kGuardedEntries = 287;   // the key map but its last entry

std::array<std::uint8_t, kGuardedEntries> keymap_copy{};  // the key map as loaded

}  // namespace

void keymap_take_copy() { std::memcpy(keymap_copy.data(), settings.key_map.data(), kGuardedEntries); }

void keymap_guard() {
  if (std::memcmp(keymap_copy.data(), settings.key_map.data(), kGuardedEntries) == 0) return;
  // Nothing in the editor changes the key map: memory has been overwritten.
  show_message_with(MSG_PRESS_ANY_KEY, "BADBUF ERROR\a\a");
  wait_key();
  clear_message();
}

void main_loop() {
  for (;;) {
    key_taps.clear_key_prefix();
    const int input = get_input(INPUT_EDIT);
    if (input == 0) continue;
    // A note left standing ("NEW FILE " and the name) covers a text row and
    // the status line: it goes with the next key.
    if (screen.message_claim != -1) clear_message();
    if (input > 0) {
      type_char(input);
    } else {
      dispatch_command(-input);
    }
  }
}

}  // namespace nib
