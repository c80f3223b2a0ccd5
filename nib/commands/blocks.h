// The marked block and the block buffer shared by all edit buffers: the
// block's two ends and their highlighting, moving, copying and deleting the
// block, cutting from the cursor to the TAG, inserting the block buffer and
// Yank.
//
// The block is the half-open range [MARK_BLOCK_START, MARK_BLOCK_END) of
// the current buffer's marks; a block whose end is not after its start is
// empty. Every cut (move, copy, delete, cut to the TAG) and Yank replace the
// block buffer's contents; inserting it leaves them, so it can go in any
// number of times, in any buffer.
#pragma once

#include <cstdint>

#include "nib/commands/commands_state.h"

namespace nib {

constexpr std::int32_t kBlockMax = 10000;  // characters the block buffer holds

// The characters the block buffer holds: commands_state.block_length
// (nib/commands/commands_state.h).

// Switches block highlighting (settings.show_block) on or off, and redraws
// the whole window when the block can be in view from the window's top
// line; a block far below the window, or none, redraws nothing.
void set_highlight(bool on);

// Commands 84 and 85: the block start (block_start_here) or end
// (block_end_here) at the cursor; a highlighted block is drawn again
// without and then with the new end when it is in view. 1.
int block_start_here();
int block_end_here();

// Command 90: highlighting on when it is off, off when it is on. 1.
int toggle_highlight();

// Commands 91, 92 and 120. The block's text goes into the block buffer;
// an empty or reversed block shows message 21 "Block end before start" and
// one over kBlockMax characters message 22 "Block too big" with the cursor
// left at the block start, and nothing changes.
//   move_block: the block cut and put in again where the cursor was (a
//     cursor inside the block counts as at its start, so the text stays as
//     it was). The block then covers the text put in and the cursor stands
//     at its start. When memory runs out part way (message 18), the block
//     covers what went in and the block buffer still holds all of it.
//   copy_block: the same without cutting: the text is not changed before
//     the copy goes in, and a cursor inside the block puts the copy in
//     front of it.
//   delete_block: the block cut; the cursor goes back to where it was.
// 1.
int move_block();
int copy_block();
int delete_block();

// Command 93: the text between the cursor and the TAG cut into the block
// buffer; a TAG before the cursor first takes the cursor's place and the
// cursor goes to it. The TAG ends at the cursor. Nothing when they are
// equal; over kBlockMax characters message 22 "Block too big", and neither
// the cursor nor the TAG moves. 1.
int cut_to_tag();

// Command 94: inserts the block buffer at the cursor, which stays in front
// of it; nothing when the buffer is empty. The buffer keeps its text. 1.
int block_insert_command(int code);

// Command 44 "Yank": the part the user chooses (Tag by default) is copied
// into the block buffer; the text is unchanged and the cursor goes back.
// Parts over kBlockMax characters are refused with message 22 "Block too
// big". Answers 1, or the chooser's result when it was 0 or less (so that
// the menu bar can move on sideways).
int yank_command(int code);

}  // namespace nib
