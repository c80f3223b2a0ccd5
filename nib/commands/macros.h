// Keyboard macros: ten macros of up to 64 input values each, recorded from
// what get_input returns (characters and command values, already through
// the key map) into the settings record, so they persist with NIB.CFG, and
// played back into get_input, once or repeatedly. Macro 0 is the one the
// menus call macro 10 (the digit 0).
//
// Recording runs from a store command to the next one (or to the 65th
// value, or to replaying the macro being recorded); the status line shows
// the macro's digit meanwhile. Playback runs to the macro's end after its
// last repeat, or until an error message, a question answered with a
// command key, an interrupt or a cancelling command stops it; the status
// line shows 'P' meanwhile.
#pragma once

#include <cstdint>

namespace nib {

constexpr int kMacroMaxRecorded = 64;  // values a macro holds before its terminator

// What recording and playback keep beside macro_status (the macro being
// recorded, whether one plays: nib/screen/key_taps.h).
struct MacroState {
  std::int16_t rec_count;          // values recorded so far (0-64)
  std::int16_t rec_count_at_menu;  // rec_count when the outermost menu opened during recording
  std::int16_t play_macro;         // the macro being played back
  std::int16_t play_index;         // the slot of its next value (0-65)
  std::int16_t play_repeat;        // passes still to come after the current one
  std::int16_t repeat_request;     // repeats handed from Number to the next replay command
  std::int16_t held_key;           // a key read ahead when playback started, given back when it stops
  void reset() { *this = MacroState{0, 0, 0, 0, 0, 0, 0}; }
};
extern MacroState macro_state;

// Appends `v` (a get_input result) to the macro being recorded; the 65th
// value beeps and ends the recording instead.
void record_value(int v);
// Starts recording macro k (0-9) from its first value; beeps and does
// nothing while a macro is being recorded. The status line shows k.
void start_recording(int k);
// Ends the recording: the value that ended it (the store key) is dropped,
// and so are the keys that opened and walked a menu still open.
void stop_recording();
// k 0-9: plays macro k, then `repeat` more times (a macro being recorded is
// it stops being recorded first); 1, or 0 for an empty macro, which plays
// nothing. k -1: the current pass ended: 1 when another pass starts, else 0
// and playback has stopped. k -2: stops playback with its repeats, 0.
int start_playback(int k, int repeat);
// Stops playback and its repeats, and updates the status line.
void cancel_playback();

// Commands 131-140: starts recording macro code - 131, or stops the
// recording (a second press of the same store key only stops it).
int macro_store_command(int code);
// Commands 142-151: plays macro code - 142, repeated as Number asked.
int macro_play_command(int code);
// Command 31: "How many times to repeat macro", then the macro from the
// macro choice menu, which then runs that many times in all.
int macro_repeat_command(int code);

// Installs the macro taps into key input (start-up's install_hooks).
void install_macro_taps();

}  // namespace nib
