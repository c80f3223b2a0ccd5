// STAND-IN until keyboard macros are built: the recording and playback
// state the status line shows and that error messages and questions stop.
#pragma once

#include <cstdint>

namespace nib {

// The macro being recorded (0-9), or -1.
extern std::int16_t rec_macro;

// 1 while a macro is being played back, else 0.
int macro_playing();

// Stops a macro being played back (with its repeats) and updates the status
// line.
void cancel_playback();

// A menu opens from the text while a macro is being recorded: remembers the
// macro's length, so that recording ended inside the menu leaves out the
// keys that opened and walked it.
void macro_menu_opened();

// Test hook: a macro is being played back (1) or not (0).
void macro_standin_playing(int playing);

}  // namespace nib
