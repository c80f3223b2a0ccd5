// Restore: the newest kept deletion back at the cursor.
#pragma once

namespace nib {

// Restore (124): a replacement still standing at the cursor is taken out
// first; then the newest kept deletion is inserted at the cursor, the cursor
// in front of it. 1 when a deletion came back; 0 when none was kept.
int restore_deletion();

}  // namespace nib
