// Loading and saving the current buffer's file.
#pragma once

namespace nib {

// Writes the current buffer to its file (asking for a name when it has
// none), keeping the old file as the backup. With clear_after the buffer is
// then reset and the window cleared. 1 on success (also when the buffer is
// empty and nothing was written), `modified` cleared; 0 when cancelled or
// failed, after the message (the old file is intact).
int save_buffer(int clear_after);

}  // namespace nib
