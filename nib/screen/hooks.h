// The hooks through which the screen's input half reaches the layers above
// it: running a command, the help viewer, and the text window. Each starts
// with the stand-in's behaviour; start-up (nib/core) installs the real one,
// so that building a part is installing its function here.
#pragma once

#include <cstdint>

namespace nib {

// Runs a command code through the dispatcher and answers its result: for
// line input's command keys, the mouse's block ends, the pick list's and the
// menu bar's command keys, the menu items. Default: message 41 "Command not
// implemented", 0 — what the dispatcher does for a code with no action.
extern int (*run_command)(int code);

// The help viewer at page `topic` (an unknown switch, F1 in a menu). 1 when
// it was shown. Default (until the viewer is built): waits for one key, so
// that what is on the screen can be read.
extern int (*show_help)(int topic);

// Key input and the mouse into the text window.
struct WindowHooks {
  int (*rows_pending)();  // 1 while text rows wait to be drawn
  void (*draw_rows)();    // draws the waiting rows, stopping while a key waits
  // Puts the cursor on the character shown at text column `column` of
  // 0-based line `line` (a mouse click in the text).
  void (*cursor_to_cell)(std::int32_t line, std::int32_t column);
};
// Default: no rows wait, a click in the text does nothing.
extern WindowHooks window_hooks;

// Puts every hook back to its default (tests, between cases).
void reset_hooks();

}  // namespace nib
