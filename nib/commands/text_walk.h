// Walking the current buffer's text a character at a time from a position,
// for the part-of-buffer ranges and the bracket matcher, and the bracket
// search itself. The character classes are the word moves' (char_class.h).
#pragma once

#include <cstdint>

#include "nib/base/edit_buffer.h"
#include "nib/text/char_class.h"
#include "nib/text/text_store.h"

namespace nib {

// The character at p; '\0' at the end of the text (the text holds no NUL).
inline char at(const TextPos& p) { return *p.ptr; }

// p one character on (it stays at the end of the text).
inline void step(TextPos& p) { pos_step(p, 1); }

// x kept within the current buffer's text (0 to its length).
inline std::int32_t clamp_offset(std::int32_t x) {
  if (x < 0) return 0;
  return x > current_buffer.length ? current_buffer.length : x;
}

// Where a bracket search ended.
struct BracketFind {
  TextPos pos;            // the matching bracket
  std::int32_t distance;  // characters from the start to it (positive either way)
  std::int32_t lines;     // newlines passed: positive forward, negative backward
};

// Searches from `from` (its own character not examined) for the bracket
// matching `c`: ( [ { forward for their partner, ) ] } backward, any other
// character forward for } as if it were {; brackets of the same kind in
// between nest. Each newline passed polls check_interrupt. 1 with *found
// filled; 0 when either end of the text came first, or after a Ctrl-Break
// or device error (message 39 or 86 shown).
int find_bracket(TextPos from, char c, BracketFind* found);

}  // namespace nib
