// Reading a file into text chunks, one block at a time: the loader and File
// Read share it.
#pragma once

#include <cstdint>

#include "nib/text/text_store.h"

namespace nib {

// One file being read: what kind of text it is and what it lost on the way
// into memory.
struct BlockLoad {
  bool dos = false;         // a DOS file: CRs go and a ^Z ends the text; else only NULs go
  bool cr_pending = false;  // the last block ended in a CR whose LF may begin the next
  std::int64_t nuls = 0;       // NUL bytes dropped
  std::int64_t lone_crs = 0;   // CRs dropped that did not end a line (no LF after them)
  std::int64_t after_eof = 0;  // bytes of the file after the ^Z that ended the text
};

// Whether the file open on `handle` (at its start) is a DOS file: its first
// line ends in CR LF. A file whose first line ends in LF alone, or that has no
// line end, is a Unix file. The file is left at its start again.
bool first_line_dos(int handle);

// Reads the next block of the open file `handle` into chunk `c` after its
// text, as many bytes as c has room for, straight into the chunk. Of what was
// read, every NUL is dropped, and for a DOS file every CR, and a ^Z ends the
// text (it and everything after it are not loaded); the bytes vacated are
// zeroed. c's length and line count and the current buffer's length grow by
// what stayed; `load` counts what was dropped that a save does not bring back
// (NULs, CRs without their LF, the bytes after the ^Z). A read that keeps
// nothing is followed by the next one at once, so that c never stays empty
// when more follows. 1 when more may follow (the read filled the room and
// no ^Z came); 0 at the end of the file, at a ^Z, or after a read error,
// which counts as the end of the file (nothing shown).
int load_block(int handle, TextChunk* c, BlockLoad* load);

// Says on the message line what a load dropped ("Not loaded: 2 NUL bytes, 1
// lone CR"), when it dropped anything; no wait. 1 when something was shown.
int show_dropped(const BlockLoad& load);

}  // namespace nib
