// The taps of key input: what it takes from a macro being played back and
// from a key-log replay, and what it hands to macro recording and to a key
// log being written; beside them the macro state the status line, the
// messages and the menus read. Macros and the key log (nib/commands)
// install the real taps at start-up; the defaults play, record and log
// nothing.
#pragma once

#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

struct KeyTaps {
  // The next entry of the macro being played back (an input value, stored
  // already translated), the macro pointer advanced; 0 at the macro's end.
  int (*macro_next_entry)();
  // The macro being played back has ended: it repeats, or playback stops.
  void (*macro_end_reached)();
  // Appends a get_input result to the macro being recorded, if one is.
  void (*macro_record)(int value);
  // A menu opens from the text while a macro is being recorded: the
  // macro's length is remembered, so that recording ended inside the menu
  // leaves out the keys that opened and walked it.
  void (*macro_menu_opened)();
  // Stops a macro being played back (with its repeats) and updates the
  // status line.
  void (*cancel_playback)();
  // While a key-log replay file is open: 1 with its next two-byte key in
  // *key. 0 when none is open, or when it ran out (it is then closed).
  int (*key_log_replay)(KeyCode* key);
  int (*key_log_replaying)();  // 1 while a key-log replay file is open
  // Appends a key read from the keyboard or the mouse to the key log being
  // written, if one is.
  void (*key_log_record)(KeyCode key);
  void (*close_key_logs)();    // closes the key log and replay files
  void (*clear_key_prefix)();  // clears the key layer's prefix state
};
extern KeyTaps key_taps;

// What the taps keep and the screen shows.
struct MacroStatus {
  int recording;           // the macro being recorded (0-9), or -1
  bool playing;            // a macro is being played back
};
extern MacroStatus macro_status;

// Puts the default taps back, and macro_status to nothing
// recorded or played (start-up, and tests between cases).
void reset_key_taps();

}  // namespace nib
