// Restore: the newest kept deletion back at the cursor.
#pragma once

namespace nib {

// Restore (124): the last replacement, while it still stands where it was
// put (just before the cursor, or at it after a backward one), is taken out
// first; then the newest kept deletion is inserted at the cursor, the cursor
// in front of it. 1 when a deletion came back; 0 when none was kept.
int restore_deletion();

}  // namespace nib
