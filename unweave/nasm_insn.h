// One 8086/8087 instruction as NASM source, formatted from the decoder's
// instruction record: the text, its length, and the 16-bit fields in it that
// a fixup may lie on. The text is written where the caller says (the output
// buffer itself), piece by piece, with no text built apart. It is written so that
// NASM encodes it in exactly the original bytes (explicit sizes, `strict`,
// `short`, `near`, forced displacement sizes); where NASM would choose
// another encoding the instruction is marked inexact and the writer puts
// its bytes down as data, with the text as a comment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "unweave/operand.h"

enum class NasmField : std::uint8_t {
  IMM16,   // an immediate word: offset or base
  DISP16,  // a memory operand's 16-bit displacement: offset
  REL16,   // the target of a near call or jump
  FAR,     // the offset and segment words of a far call or jump
};

// How an instruction writes a 16-bit field of its bytes when no fixup lies
// on it (with one, the field is the fixup's symbolic text, after the base
// register of a memory operand).
enum class NasmFieldForm : std::uint8_t {
  NUMBER,  // the number
  STRICT,  // "strict word " and the number: NASM has a byte form
  BASED,   // base register and signed displacement, "word " where a byte would do
  NEAR,    // the target of a near branch that ends after the field
};

struct NasmHole {
  NasmFieldForm form;
  std::uint8_t base;  // BASED: the ModRM r/m field
  NasmField kind;
};

struct NasmInsn {
  unsigned length = 0;       // bytes, at least 1
  bool exact = false;        // NASM assembles the text into these bytes
  bool placed = false;       // the text names a branch target, so depends on where it stands
  char* target_text = nullptr;  // where the text of a short or near target starts
  char* target_end = nullptr;   // and ends
  unsigned target_size = 0;     // bytes of its displacement, the instruction's last
  unsigned fields = 0;       // 16-bit fields that may carry a fixup
  std::uint32_t field_at[2]; // their offsets in the segment
  NasmField field_kind[2];
  // The 16-bit fields whose text is a number or a fixup (a far pointer
  // counts two), and where the text of the last one stands: the rest of the
  // text follows from the other bytes alone.
  unsigned holes = 0;
  NasmHole hole;
  std::uint32_t hole_at;       // its offset in the segment
  char* hole_text = nullptr;
  char* hole_end = nullptr;
};

// Room the text of one instruction takes at most, with the slack of the
// formatter's 16-byte copies: two operands, each with a fixup naming two
// symbols of 255 characters, come to about 1100.
constexpr std::size_t kNasmRoom = 1280;
// Room one symbolic fixup text takes at most (a target, an addend and a frame).
constexpr std::size_t kNasmFixupRoom = 600;

// The symbolic text of the fixup that starts at offset `at` of the current
// segment, for a field of this kind, written at p (kNasmFixupRoom bytes);
// answers its end, or null when NASM cannot write that fixup in such a
// field. Provided by the writer.
char* nasm_fixup_operand(std::uint32_t at, NasmField kind, char* p);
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
// writer defines it (a target of a near or short branch), written at p;
// answers its end, or null when there is none, and the caller writes
// `$$ + offset`.
char* nasm_label_at(std::uint32_t o, char* p);

// The text of the 16-bit field at `at` of the current segment holding v,
// written at p in the form h: with `fixup`, the fixup on it symbolically (null
// when NASM cannot write that one), else its number. Answers the end.
char* nasm_field_text(const NasmHole& h, std::uint32_t at, std::uint16_t v, bool fixup, char* p);

// A near or short branch target: a label of this segment, or $$ + offset;
// written at p, answers the end.
char* nasm_target(char* p, std::uint32_t to);

// Decodes the instruction at o of the current segment and writes its text at
// p (kNasmRoom bytes of room); answers the text's end, p itself when the
// bytes are no instruction NASM has.
char* nasm_decode(std::uint32_t o, NasmInsn& ins, char* p);

// A number as the NASM source writes it: "%u" below 10, else "0x%X"; and
// "%X" alone. Both answer the end.
char* nasm_number(char* p, unsigned v);
char* nasm_hex(char* p, unsigned v);

// The length of the instruction at o, as nasm_decode answers it, without
// formatting it; for the pass that finds branch targets.
unsigned nasm_length(std::uint32_t o);
