// STAND-IN until search and replace are built: what Restore asks about the
// last replacement, so that Restore right after a replacement takes the
// replacement out before it puts the replaced text back. No replacement is
// ever pending unless a test arranges one.
#pragma once

#include <cstdint>
#include <string>

#include "nib/commands/commands_state.h"

namespace nib {

// The last replacement's text and its length while it is pending are
// commands_state's (nib/commands/commands_state.h).

// The length of the last replacement's text when it stands at the cursor;
// 0 otherwise. Nothing moves, nothing is shown.
int undo_replacement_check();

}  // namespace nib
