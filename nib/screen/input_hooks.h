// Where keyboard macros, the key log and the dispatcher plug into the key
// layer. The key layer calls down into nothing above it: the parts that own
// these set the hooks at start-up. A null hook means the feature is not
// active (no macro playing or recording, no key log open).
#pragma once

#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

struct InputHooks {
  // Macro playback. macro_playing: 1 while a macro is being played back.
  // macro_next: the macro's next entry (an input value, stored translated)
  // and the macro pointer advanced, or 0 at its end. macro_end: the end was
  // reached: repeat the macro or stop playback (then update the status
  // line). macro_cancel: stop playback now (an interrupt).
  int (*macro_playing)();
  int (*macro_next)();
  void (*macro_end)();
  void (*macro_cancel)();
  // Macro recording: appends one get_input result (never INPUT_NOTHING).
  void (*macro_record)(int value);
  // Key-log replay. log_replay_key: while a replay file is open, 1 with its
  // next two-byte key in *key; 0 when none is open or it ran out (it is then
  // closed and input goes on from the keyboard). log_replaying: 1 while one
  // is open. log_close: closes the key log and the replay file.
  int (*log_replay_key)(KeyCode* key);
  int (*log_replaying)();
  void (*log_close)();
  // Key-log recording: appends a key read from the keyboard or the mouse.
  void (*log_record)(KeyCode key);
  // Runs a command of the second dispatch group (the mouse marks the block
  // with codes 84 and 85). Its result.
  int (*run_command)(int code);
};

extern InputHooks input_hooks;

}  // namespace nib
