// STAND-IN until keyboard macros are built: nothing is ever recorded or
// played back unless a test says so.
#include "nib/commands/macro_standin.h"

#include "nib/screen/status_line.h"

namespace nib {

std::int16_t rec_macro = -1;

namespace {
int playing = 0;
}  // namespace

int macro_playing() { return playing; }

void cancel_playback() {
  playing = 0;
  update_status();
}

void macro_menu_opened() {}

void macro_standin_playing(int p) { playing = p; }

}  // namespace nib
