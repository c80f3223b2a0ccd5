// The nine numbered marks and the TAG of the current buffer, and going to
// the block's ends. All are offsets in the buffer's marks, which follow
// every insertion and deletion; going to one is goto_offset, which keeps
// the cursor within the text.
#pragma once

namespace nib {

// CMD_MARK_PLACE_1..9: mark n at the cursor. CMD_MARK_GOTO_1..9: the cursor
// to mark n. 1; 0 for any other code.
int place_mark(int code);
int goto_mark(int code);

// Command 86: the TAG at the cursor. 1.
int place_tag();

// Command 87: the TAG and the cursor change places: the TAG takes the
// cursor's offset and the cursor goes where the TAG was. 1.
int swap_tag();

// Commands 88 and 89: the cursor to the block start or the block end. 1.
int goto_block_start();
int goto_block_end();

}  // namespace nib
