// STAND-IN until blocks and marks are built: the block's two ends placed at
// the cursor (the right mouse button marks a block with them), and the nine
// numbered marks placed and gone to (the Ctrl K menu's "1" to "9"). What is
// here is the whole of those commands; the rest of the block commands wait.
#pragma once

namespace nib {

// The block start (block_start_here) or end (block_end_here) at the cursor,
// and the window redrawn so the block shows. 1.
int block_start_here();
int block_end_here();

// CMD_MARK_PLACE_1..9: mark n at the cursor. CMD_MARK_GOTO_1..9: the cursor
// to mark n (goto_offset, which keeps it within the text). 1; 0 for any
// other code.
int place_mark(int code);
int goto_mark(int code);

}  // namespace nib
