// STAND-INS for the parts of the editor that later work builds: start-up,
// the main loop and shutdown call them where the real ones will be called,
// so that replacing a stand-in is deleting it here. Each does the least the
// editor needs to start, show its top line, read keys and end.
#pragma once

#include "nib/platform/keycode.h"
#include "nib/screen/key_input.h"
#include "nib/screen/reserved_rows.h"  // the line kinds start-up fills

namespace nib {

// Clears the key layer's prefix state (nothing to clear yet).
void clear_key_prefix();

// Key log and macro replay files: closes them (none can be open yet).
void close_key_logs();

}  // namespace nib
