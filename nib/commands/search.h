// STAND-IN until search and replace are built: what Restore asks about the
// last replacement, so that Restore right after a replacement takes the
// replacement out before it puts the replaced text back. No replacement is
// ever pending unless a test arranges one.
#pragma once

#include <cstdint>
#include <string>

namespace nib {

// Length of the text the last replacement inserted; 0 when none is pending.
// Restore clears it once it has taken the replacement out.
extern std::int16_t last_replacement_len;

// The length of the last replacement's text when it stands at the cursor;
// 0 otherwise. Nothing moves, nothing is shown.
int undo_replacement_check();

// The text the last replacement inserted; last_replacement_len is its
// length while it is pending.
extern std::string last_replacement;

}  // namespace nib
