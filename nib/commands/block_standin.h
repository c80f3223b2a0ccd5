// STAND-IN until blocks and marks are built: the block's two ends placed at
// the cursor (the right mouse button marks a block with them).
#pragma once

namespace nib {

// The block start (block_start_here) or end (block_end_here) at the cursor,
// and the window redrawn so the block shows. 1.
int block_start_here();
int block_end_here();

}  // namespace nib
