// The key taps' defaults, in force until start-up installs those of
// keyboard macros and the key log: nothing plays, records or logs.
#include "nib/screen/key_taps.h"

#include "nib/screen/status_line.h"

namespace nib {

namespace {

int no_entry() { return 0; }
void stop_playback() {
  macro_status.playing = false;
  update_status();
}
void no_value(int) {}
void nothing() {}
int no_replay(KeyCode*) { return 0; }
void no_key(KeyCode) {}

constexpr KeyTaps kStandinTaps{no_entry, stop_playback, no_value, nothing, stop_playback,
                               no_replay, no_entry, no_key, nothing, nothing};
constexpr MacroStatus kNoMacro{-1, false};

}  // namespace

KeyTaps key_taps = kStandinTaps;
MacroStatus macro_status = kNoMacro;

void reset_key_taps() {
  key_taps = kStandinTaps;
  macro_status = kNoMacro;
}

}  // namespace nib
