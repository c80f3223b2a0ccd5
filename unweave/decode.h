// The 8086 and 8087 decoders. Each works on the current segment's image at
// one offset, looking at no other instruction; length and decode are
// separate so that the label pass and the writer can step linearly.
// Every byte sequence decodes to some text and a length of at least 1.
#pragma once

#include <cstdint>

#include "unweave/text.h"

// Bytes of the instruction at o (a WAIT and the coprocessor instruction it
// precedes count as one, unless a symbol lies on the second byte).
unsigned instruction_length(std::uint32_t o);

// The instruction text at o: "\tmnemonic", then "\t" and the operands.
void decode_instruction(std::uint32_t o, Text& t);

// The coprocessor instruction (D8-DF with its ModRM byte) at o, as it reads
// after a WAIT (wait true) or without one.
void decode_esc(std::uint32_t o, Text& t, bool wait);

// The text of the ModRM operand of the instruction whose opcode is at o.
void modrm_text(std::uint32_t o, Text& t);
