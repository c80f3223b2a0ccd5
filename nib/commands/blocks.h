// The block buffer shared by all edit buffers, and the commands built on it
// so far: Yank (copy a chosen part into it) and inserting it at the cursor.
#pragma once

#include <cstdint>

#include "nib/commands/commands_state.h"

namespace nib {

constexpr std::int32_t kBlockMax = 10000;  // characters the block buffer holds

// The characters the block buffer holds: commands_state.block_length
// (nib/commands/commands_state.h).

// Command 44 "Yank": the part the user chooses (Tag by default) is copied
// into the block buffer; the text is unchanged and the cursor goes back.
// Parts over kBlockMax characters are refused with message 22 "Block too
// big". Answers 1, or the chooser's result when it was 0 or less (so that
// the menu bar can move on sideways).
int yank_command(int code);

// Command 94: inserts the block buffer at the cursor, which stays in front
// of it; nothing when the buffer is empty. The buffer keeps its text. 1.
int block_insert_command(int code);

}  // namespace nib
