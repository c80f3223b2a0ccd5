// The 8086 and 8087 decoders. Decoding reads the current segment's image at
// one offset through a bounded cursor and fills an Instruction record; it
// looks at no other instruction, consults no fixup and writes no text. The
// listing's text comes from instruction_text (the formatter), which alone
// turns fields into symbols where fixups lie on them. Every byte sequence
// decodes to some record with a length of at least 1.
#pragma once

#include <cstdint>
#include <cstring>

#include "unweave/mnemonic.h"
#include "unweave/operand.h"
#include "unweave/text.h"

// Reads bytes of the current segment's image from one offset on; past the
// data they read as 0, so no decoding path reads outside the image. The
// bytes an instruction can span are copied once when the cursor is made
// (every read stays inside that copy), so that decoding reads no image.
struct Cursor {
  static constexpr std::uint32_t kSpan = 16;  // more than any instruction with a joined WAIT
  std::uint32_t pos;
  std::uint32_t start;
  std::uint8_t bytes[kSpan];

  explicit Cursor(std::uint32_t o) : pos(o), start(o) {
    const seg_rec* s = current.seg;
    if (o < s->flattop && s->flattop - o >= kSpan) {
      std::memcpy(bytes, s->data + o, kSpan);
    } else {
      for (std::uint32_t k = 0; k < kSpan; ++k) bytes[k] = image_byte(o + k);
    }
  }
  std::uint8_t peek(std::uint32_t ahead = 0) const { return bytes[(pos - start + ahead) % kSpan]; }
  std::uint8_t byte() { return bytes[(pos++ - start) % kSpan]; }
  std::uint16_t word() {
    std::uint16_t w = static_cast<std::uint16_t>(peek() | peek(1) << 8);
    pos += 2;
    return w;
  }
};

// What an operand accesses. The 8086 forms carry byte, word or dword (a far
// pointer); the coprocessor's memory formats carry their number type. A
// coprocessor instruction's first operand carries the size of its table
// entry, also on the DF register forms, whose listing shows it.
enum class Width : std::uint8_t {
  NONE, BYTE, WORD, DWORD,
  INT16, INT32, INT64, REAL32, REAL64, REAL80, BCD80,
};

enum class OperandKind : std::uint8_t {
  NONE,
  REG,           // general register `reg` (width BYTE or WORD)
  SREG,          // segment register `reg`, 0-7
  MEMORY,        // ModRM base `reg` (r/m 0-7) with a displacement of disp_size bytes in value
  ADDRESS,       // a direct 16-bit address: the word at `field`
  IMM,           // an immediate `value`; a WORD one is the field at `field`, where a fixup may lie
  SHORT_TARGET,  // an 8-bit relative branch to offset `value` of this segment
  NEAR_TARGET,   // a 16-bit relative branch through the field at `field`
  FAR_TARGET,    // a far branch: its offset word at `field`, its segment word after it
  ST,            // the coprocessor stack top
  ST_REG,        // coprocessor register `reg`, 0-7
};

struct Operand {
  OperandKind kind;
  Width width;
  std::uint8_t reg;
  std::uint8_t disp_size;  // MEMORY: 0, 1 (sign-extended byte) or 2
  std::uint16_t value;     // IMM (sign-extended), MEMORY displacement, SHORT_TARGET, ADDRESS word
  std::uint32_t field;     // offset in the segment of the field a fixup may lie on
};

struct Instruction {
  std::uint32_t offset;   // in the current segment
  std::uint8_t length;    // bytes, at least 1; a joined WAIT included
  std::uint8_t opcode;    // the first byte (the coprocessor opcode after a joined WAIT)
  Mnemonic mnemonic;
  bool wait;              // a WAIT precedes the coprocessor instruction and is part of it
  std::uint8_t count;     // operands shown, 0-2
  Operand op[2];
};

// Bytes of the instruction at o (a WAIT and the coprocessor instruction it
// precedes count as one, unless a symbol lies on the second byte).
unsigned instruction_length(std::uint32_t o);

// The instruction at o.
void decode_instruction(std::uint32_t o, Instruction& in);

// The coprocessor instruction (D8-DF with its ModRM byte) at c, as it reads
// after a WAIT or without one (in.offset and in.wait are the caller's; the
// length set here does not count the WAIT).
void decode_esc(Cursor& c, Instruction& in);

// Reads the ModRM operand whose ModRM byte is m (the cursor stands after it)
// into x: for mod 3 a word or byte register by wide_register, else the memory
// operand (or direct address) of the given width.
void decode_modrm(Cursor& c, std::uint8_t m, Width width, bool wide_register, Operand& x);

// Room instruction_text needs: two operand texts of a Text each, the
// mnemonic, separators and the slack of its 16-byte name copies.
constexpr std::size_t kInstructionRoom = 2 * kTextMax + 64;

// The listing's text of an instruction: "\tmnemonic", then "\t" and the
// operands, written at p (with kInstructionRoom bytes of room); answers its end.
char* instruction_text(const Instruction& in, char* p);
// The same appended to t.
void instruction_text(const Instruction& in, Text& t);
// The same for the instruction at o.
void instruction_text(std::uint32_t o, Text& t);
