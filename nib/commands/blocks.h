// The block buffer shared by all edit buffers, and the commands built on it
// so far: Yank (copy a chosen part into it) and inserting it at the cursor.
#pragma once

#include <cstdint>

namespace nib {

constexpr std::int32_t kBlockMax = 10000;  // characters the block buffer holds

// Characters held in block_text (text_store.h), 0 to kBlockMax; 0 at start-up.
extern std::int16_t block_length;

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
