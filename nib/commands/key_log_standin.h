// STAND-IN until keyboard macros and the key log are built: what the key
// layer takes from a macro being played back and from a key-log replay, and
// what it hands to macro recording and to a key log being written. Whether a
// macro plays is macro_playing (macro_standin.h); closing the log files is
// close_key_logs (nib/core/startup_standins.h). Nothing plays, records or
// logs unless a test arranges it.
#pragma once

#include <vector>

#include "nib/platform/keycode.h"

namespace nib {

// The next entry of the macro being played back (an input value, stored
// already translated), the macro pointer advanced; 0 at the macro's end.
int macro_next_entry();

// The macro being played back has ended: it repeats, or playback stops
// (cancel_playback, which updates the status line).
void macro_end_reached();

// Appends a get_input result to the macro being recorded, if one is.
void macro_record(int value);

// While a key-log replay file is open: 1 with its next two-byte key in
// *key. 0 when none is open, or when it ran out (it is then closed and
// input goes on from the keyboard).
int key_log_replay(KeyCode* key);

// 1 while a key-log replay file is open.
int key_log_replaying();

// Appends a key read from the keyboard or the mouse to the key log being
// written, if one is.
void key_log_record(KeyCode key);

// Test hooks. The entries the playing macro gives (then its end); the keys
// an open replay gives (an empty list: no replay open); recording into a
// macro and a key log on or off; what was recorded so far.
void key_log_standin_macro(const std::vector<int>& entries);
void key_log_standin_replay(const std::vector<KeyCode>& keys);
void key_log_standin_record(bool on);
const std::vector<int>& key_log_standin_macro_recorded();
const std::vector<KeyCode>& key_log_standin_log_recorded();

}  // namespace nib
