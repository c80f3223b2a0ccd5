// Raw keys for the key layer: from a key-log replay while one is open,
// else from the keyboard (and, with no key waiting, the mouse); keys from
// the keyboard and the mouse go to a key log being written.
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"

namespace nib {

namespace {

KeyCode read_key(bool wait, bool mouse = true) {
  KeyCode k = 0;
  if (key_taps.key_log_replay(&k)) return k;
  k = wait ? bios_wait_key() : mouse ? bios_poll_key() : bios_poll_keyboard();
  if (k != 0) key_taps.key_log_record(k);
  return k;
}

}  // namespace

KeyCode poll_key() { return read_key(false); }
KeyCode wait_key() { return read_key(true); }
KeyCode poll_typed_key() { return read_key(false, false); }

}  // namespace nib
