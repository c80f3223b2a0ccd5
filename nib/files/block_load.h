// Reading a file into text chunks, one block at a time: the loader and File
// Read share it.
#pragma once

#include "nib/text/text_store.h"

namespace nib {

// Reads the next block of the open file `handle` into chunk `c` after its
// text, as many bytes as c has room for, straight into the chunk. Of what was read, every CR and NUL is dropped and
// a ^Z ends the text (it and everything after it are not loaded); the bytes
// vacated are zeroed. c's length and line count and the current buffer's
// length grow by what stayed. 1 when more may follow (the read filled the
// room and no ^Z came); 0 at the end of the file, at a ^Z, or after a read
// error, which counts as the end of the file (nothing shown).
int load_block(int handle, TextChunk* c);

}  // namespace nib
