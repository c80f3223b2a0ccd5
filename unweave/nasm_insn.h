// One 8086/8087 instruction as NASM source, formatted from the decoder's
// instruction record: the text, its length, and the 16-bit fields in it that
// a fixup may lie on. The text is written so that
// NASM encodes it in exactly the original bytes (explicit sizes, `strict`,
// `short`, `near`, forced displacement sizes); where NASM would choose
// another encoding the instruction is marked inexact and the writer puts
// its bytes down as data, with the text as a comment.
#pragma once

#include <cstdint>

#include "unweave/operand.h"
#include "unweave/text.h"

enum class NasmField : std::uint8_t {
  IMM16,   // an immediate word: offset or base
  DISP16,  // a memory operand's 16-bit displacement: offset
  REL16,   // the target of a near call or jump
  FAR,     // the offset and segment words of a far call or jump
};

struct NasmInsn {
  unsigned length = 0;       // bytes, at least 1
  bool exact = false;        // NASM assembles `text` into these bytes
  Text text;                 // the instruction, or empty when it has none
  unsigned fields = 0;       // 16-bit fields that may carry a fixup
  std::uint32_t field_at[2]; // their offsets in the segment
  NasmField field_kind[2];
};

// The symbolic text of the fixup that starts at offset `at` of the current
// segment, for a field of this kind, or false when NASM cannot write that
// fixup in such a field. Provided by the writer.
bool nasm_fixup_operand(std::uint32_t at, NasmField kind, Text& t);
// Is there a fixup starting at this offset of the current segment?
bool nasm_has_fixup(std::uint32_t at);
// The bytes iterated data (LIDATA) wrote in the current segment, 64 KB, and
// the bit vector of which it wrote; null when it wrote none. The decoder does
// not see those bytes.
extern const std::uint8_t* nasm_iter_bytes;
extern const std::uint64_t* nasm_iter_set;
inline bool nasm_iterated(std::uint32_t o) {
  return nasm_iter_set && o < 0x10000 && (nasm_iter_set[o / 64] >> (o % 64) & 1);
}
// The current segment's bytes (iterated data expanded), 0 past its data.
inline std::uint8_t nasm_byte(std::uint32_t o) { return nasm_iterated(o) ? nasm_iter_bytes[o] : image_byte(o); }
// The name of the label at this offset of the current segment, as the
// writer defines it (a target of a near or short branch); false when there
// is none, and the caller writes `$$ + offset`.
bool nasm_label_at(std::uint32_t o, Text& t);

// Decodes the instruction at o of the current segment.
void nasm_decode(std::uint32_t o, NasmInsn& ins);

// The length of the instruction at o, as nasm_decode answers it, without
// formatting it; for the pass that finds branch targets.
unsigned nasm_length(std::uint32_t o);
