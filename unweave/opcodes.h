// The decoders' opcode maps as data: the 8086 one-byte map with its ModRM
// groups, and the 8087 maps of the ESC opcodes D8-DF by memory and register
// form. Each map is one constexpr array of plain entries whose size and
// consistency are checked at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "unweave/decode.h"
#include "unweave/mnemonic.h"

// Attribute word of an opcode byte.
constexpr std::uint16_t OP_LENGTH = 0x0007;  // base length: opcode, ModRM, immediates
constexpr std::uint16_t OP_MODRM = 0x0080;   // a ModRM byte follows the opcode
constexpr std::uint16_t OP_REL16 = 0x0200;   // a 16-bit relative target follows (E8, E9)
constexpr std::uint16_t OP_REL8 = 0x0400;    // an 8-bit relative target follows

// How an operand of the 8086 map is found. "w" is the opcode's low bit
// (byte or word); the ModRM forms read the ModRM byte's fields.
enum class Form : std::uint8_t {
  NONE,
  E,      // the ModRM operand, register or memory by w
  EW,     // the ModRM operand, word register or word memory
  EP,     // the ModRM operand, far pointer memory (register by w)
  G,      // the register of the reg field, by w
  GW,     // the word register of the reg field
  S,      // the segment register of the reg field
  SR,     // the segment register of the opcode's row: (op / 8) AND 3
  ZB,     // the byte register op AND 7
  ZW,     // the word register op AND 7
  AL, AX, CL, DX,
  IB,     // an unsigned immediate byte
  IBS,    // an immediate byte, sign-extended to a word
  IW,     // an immediate word
  I,      // an immediate byte or word by w
  REL8,   // an 8-bit relative target
  REL16,  // a 16-bit relative target
  AP,     // a far target: offset word, segment word
  O,      // a direct address word (moffs)
  ONE,    // the constant 1 (shift count)
  THREE,  // the constant 3 (breakpoint interrupt)
};

// The reg-field tables that name the instructions of some ModRM opcodes.
enum Group : std::uint8_t {
  GROUP_NONE, GROUP_IMM, GROUP_SHIFT, GROUP_F6, GROUP_FE, GROUP_FF, GROUP_8F, GROUP_C6, GROUP_COUNT,
};

struct OpcodeEntry {
  Mnemonic mnemonic;  // when group is GROUP_NONE
  Group group;
  Form a, b;          // operand forms, first and second
  std::uint16_t attr; // base length and the OP_ flags
};

struct GroupEntry {
  Mnemonic mnemonic;
  std::uint8_t shown;     // how many of the opcode's operand forms the instruction shows
  bool adds_immediate;    // the immediate shown follows the base length (F6/F7 TEST)
};

namespace opcodes {
using enum Mnemonic;
using enum Form;
constexpr std::uint16_t M = OP_MODRM, R8 = OP_REL8, R16 = OP_REL16;

// clang-format off
constexpr OpcodeEntry kOneByteList[] = {
  // 00-3F: rows of eight, the row operation named by op / 8
  {ADD, GROUP_NONE, E, G, M | 2}, {ADD, GROUP_NONE, E, G, M | 2}, {ADD, GROUP_NONE, G, E, M | 2}, {ADD, GROUP_NONE, G, E, M | 2},
  {ADD, GROUP_NONE, AL, IB, 2},   {ADD, GROUP_NONE, AX, IW, 3},   {PUSH, GROUP_NONE, SR, NONE, 1}, {POP, GROUP_NONE, SR, NONE, 1},
  {OR, GROUP_NONE, E, G, M | 2},  {OR, GROUP_NONE, E, G, M | 2},  {OR, GROUP_NONE, G, E, M | 2},  {OR, GROUP_NONE, G, E, M | 2},
  {OR, GROUP_NONE, AL, IB, 2},    {OR, GROUP_NONE, AX, IW, 3},    {PUSH, GROUP_NONE, SR, NONE, 1}, {POP, GROUP_NONE, SR, NONE, 1},
  {ADC, GROUP_NONE, E, G, M | 2}, {ADC, GROUP_NONE, E, G, M | 2}, {ADC, GROUP_NONE, G, E, M | 2}, {ADC, GROUP_NONE, G, E, M | 2},
  {ADC, GROUP_NONE, AL, IB, 2},   {ADC, GROUP_NONE, AX, IW, 3},   {PUSH, GROUP_NONE, SR, NONE, 1}, {POP, GROUP_NONE, SR, NONE, 1},
  {SBB, GROUP_NONE, E, G, M | 2}, {SBB, GROUP_NONE, E, G, M | 2}, {SBB, GROUP_NONE, G, E, M | 2}, {SBB, GROUP_NONE, G, E, M | 2},
  {SBB, GROUP_NONE, AL, IB, 2},   {SBB, GROUP_NONE, AX, IW, 3},   {PUSH, GROUP_NONE, SR, NONE, 1}, {POP, GROUP_NONE, SR, NONE, 1},
  {AND, GROUP_NONE, E, G, M | 2}, {AND, GROUP_NONE, E, G, M | 2}, {AND, GROUP_NONE, G, E, M | 2}, {AND, GROUP_NONE, G, E, M | 2},
  {AND, GROUP_NONE, AL, IB, 2},   {AND, GROUP_NONE, AX, IW, 3},   {SEG, GROUP_NONE, SR, NONE, 1},  {DAA, GROUP_NONE, NONE, NONE, 1},
  {SUB, GROUP_NONE, E, G, M | 2}, {SUB, GROUP_NONE, E, G, M | 2}, {SUB, GROUP_NONE, G, E, M | 2}, {SUB, GROUP_NONE, G, E, M | 2},
  {SUB, GROUP_NONE, AL, IB, 2},   {SUB, GROUP_NONE, AX, IW, 3},   {SEG, GROUP_NONE, SR, NONE, 1},  {DAS, GROUP_NONE, NONE, NONE, 1},
  {XOR, GROUP_NONE, E, G, M | 2}, {XOR, GROUP_NONE, E, G, M | 2}, {XOR, GROUP_NONE, G, E, M | 2}, {XOR, GROUP_NONE, G, E, M | 2},
  {XOR, GROUP_NONE, AL, IB, 2},   {XOR, GROUP_NONE, AX, IW, 3},   {SEG, GROUP_NONE, SR, NONE, 1},  {AAA, GROUP_NONE, NONE, NONE, 1},
  {CMP, GROUP_NONE, E, G, M | 2}, {CMP, GROUP_NONE, E, G, M | 2}, {CMP, GROUP_NONE, G, E, M | 2}, {CMP, GROUP_NONE, G, E, M | 2},
  {CMP, GROUP_NONE, AL, IB, 2},   {CMP, GROUP_NONE, AX, IW, 3},   {SEG, GROUP_NONE, SR, NONE, 1},  {AAS, GROUP_NONE, NONE, NONE, 1},
  // 40-5F
  {INC, GROUP_NONE, ZW, NONE, 1}, {INC, GROUP_NONE, ZW, NONE, 1}, {INC, GROUP_NONE, ZW, NONE, 1}, {INC, GROUP_NONE, ZW, NONE, 1},
  {INC, GROUP_NONE, ZW, NONE, 1}, {INC, GROUP_NONE, ZW, NONE, 1}, {INC, GROUP_NONE, ZW, NONE, 1}, {INC, GROUP_NONE, ZW, NONE, 1},
  {DEC, GROUP_NONE, ZW, NONE, 1}, {DEC, GROUP_NONE, ZW, NONE, 1}, {DEC, GROUP_NONE, ZW, NONE, 1}, {DEC, GROUP_NONE, ZW, NONE, 1},
  {DEC, GROUP_NONE, ZW, NONE, 1}, {DEC, GROUP_NONE, ZW, NONE, 1}, {DEC, GROUP_NONE, ZW, NONE, 1}, {DEC, GROUP_NONE, ZW, NONE, 1},
  {PUSH, GROUP_NONE, ZW, NONE, 1}, {PUSH, GROUP_NONE, ZW, NONE, 1}, {PUSH, GROUP_NONE, ZW, NONE, 1}, {PUSH, GROUP_NONE, ZW, NONE, 1},
  {PUSH, GROUP_NONE, ZW, NONE, 1}, {PUSH, GROUP_NONE, ZW, NONE, 1}, {PUSH, GROUP_NONE, ZW, NONE, 1}, {PUSH, GROUP_NONE, ZW, NONE, 1},
  {POP, GROUP_NONE, ZW, NONE, 1}, {POP, GROUP_NONE, ZW, NONE, 1}, {POP, GROUP_NONE, ZW, NONE, 1}, {POP, GROUP_NONE, ZW, NONE, 1},
  {POP, GROUP_NONE, ZW, NONE, 1}, {POP, GROUP_NONE, ZW, NONE, 1}, {POP, GROUP_NONE, ZW, NONE, 1}, {POP, GROUP_NONE, ZW, NONE, 1},
  // 60-6F: the 80186 PUSHA, POPA and PUSH immediate; the rest unnamed, one byte long
  {PUSHA, GROUP_NONE, NONE, NONE, 1},   {POPA, GROUP_NONE, NONE, NONE, 1},    {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1},
  {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1},
  {PUSH, GROUP_NONE, IW, NONE, 3},      {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {PUSH, GROUP_NONE, IBS, NONE, 2},     {UNNAMED, GROUP_NONE, NONE, NONE, 1},
  {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1},
  // 70-7F
  {JO, GROUP_NONE, REL8, NONE, R8 | 2},  {JNO, GROUP_NONE, REL8, NONE, R8 | 2}, {JB, GROUP_NONE, REL8, NONE, R8 | 2},  {JAE, GROUP_NONE, REL8, NONE, R8 | 2},
  {JE, GROUP_NONE, REL8, NONE, R8 | 2},  {JNE, GROUP_NONE, REL8, NONE, R8 | 2}, {JBE, GROUP_NONE, REL8, NONE, R8 | 2}, {JA, GROUP_NONE, REL8, NONE, R8 | 2},
  {JS, GROUP_NONE, REL8, NONE, R8 | 2},  {JNS, GROUP_NONE, REL8, NONE, R8 | 2}, {JP, GROUP_NONE, REL8, NONE, R8 | 2},  {JNP, GROUP_NONE, REL8, NONE, R8 | 2},
  {JL, GROUP_NONE, REL8, NONE, R8 | 2},  {JGE, GROUP_NONE, REL8, NONE, R8 | 2}, {JLE, GROUP_NONE, REL8, NONE, R8 | 2}, {JG, GROUP_NONE, REL8, NONE, R8 | 2},
  // 80-8F
  {UNNAMED, GROUP_IMM, E, IB, M | 3}, {UNNAMED, GROUP_IMM, E, IW, M | 4}, {UNNAMED, GROUP_IMM, E, IB, M | 3}, {UNNAMED, GROUP_IMM, E, IBS, M | 3},
  {TEST, GROUP_NONE, E, G, M | 2},    {TEST, GROUP_NONE, E, G, M | 2},    {XCHG, GROUP_NONE, G, E, M | 2},    {XCHG, GROUP_NONE, G, E, M | 2},
  {MOV, GROUP_NONE, E, G, M | 2},     {MOV, GROUP_NONE, E, G, M | 2},     {MOV, GROUP_NONE, G, E, M | 2},     {MOV, GROUP_NONE, G, E, M | 2},
  {MOV, GROUP_NONE, EW, S, M | 2},    {LEA, GROUP_NONE, G, E, M | 2},     {MOV, GROUP_NONE, S, EW, M | 2},    {UNNAMED, GROUP_8F, E, NONE, M | 2},
  // 90-9F
  {NOP, GROUP_NONE, NONE, NONE, 1},   {XCHG, GROUP_NONE, AX, ZW, 1},      {XCHG, GROUP_NONE, AX, ZW, 1},      {XCHG, GROUP_NONE, AX, ZW, 1},
  {XCHG, GROUP_NONE, AX, ZW, 1},      {XCHG, GROUP_NONE, AX, ZW, 1},      {XCHG, GROUP_NONE, AX, ZW, 1},      {XCHG, GROUP_NONE, AX, ZW, 1},
  {CBW, GROUP_NONE, NONE, NONE, 1},   {CWD, GROUP_NONE, NONE, NONE, 1},   {CALLF, GROUP_NONE, AP, NONE, 5},   {WAIT, GROUP_NONE, NONE, NONE, 1},
  {PUSHF, GROUP_NONE, NONE, NONE, 1}, {POPF, GROUP_NONE, NONE, NONE, 1},  {SAHF, GROUP_NONE, NONE, NONE, 1},  {LAHF, GROUP_NONE, NONE, NONE, 1},
  // A0-AF
  {MOV, GROUP_NONE, AL, O, 3},        {MOV, GROUP_NONE, AX, O, 3},        {MOV, GROUP_NONE, O, AL, 3},        {MOV, GROUP_NONE, O, AX, 3},
  {MOVSB, GROUP_NONE, NONE, NONE, 1}, {MOVSW, GROUP_NONE, NONE, NONE, 1}, {CMPSB, GROUP_NONE, NONE, NONE, 1}, {CMPSW, GROUP_NONE, NONE, NONE, 1},
  {TEST, GROUP_NONE, AL, IB, 2},      {TEST, GROUP_NONE, AX, IW, 3},      {STOSB, GROUP_NONE, NONE, NONE, 1}, {STOSW, GROUP_NONE, NONE, NONE, 1},
  {LODSB, GROUP_NONE, NONE, NONE, 1}, {LODSW, GROUP_NONE, NONE, NONE, 1}, {SCASB, GROUP_NONE, NONE, NONE, 1}, {SCASW, GROUP_NONE, NONE, NONE, 1},
  // B0-BF
  {MOV, GROUP_NONE, ZB, IB, 2}, {MOV, GROUP_NONE, ZB, IB, 2}, {MOV, GROUP_NONE, ZB, IB, 2}, {MOV, GROUP_NONE, ZB, IB, 2},
  {MOV, GROUP_NONE, ZB, IB, 2}, {MOV, GROUP_NONE, ZB, IB, 2}, {MOV, GROUP_NONE, ZB, IB, 2}, {MOV, GROUP_NONE, ZB, IB, 2},
  {MOV, GROUP_NONE, ZW, IW, 3}, {MOV, GROUP_NONE, ZW, IW, 3}, {MOV, GROUP_NONE, ZW, IW, 3}, {MOV, GROUP_NONE, ZW, IW, 3},
  {MOV, GROUP_NONE, ZW, IW, 3}, {MOV, GROUP_NONE, ZW, IW, 3}, {MOV, GROUP_NONE, ZW, IW, 3}, {MOV, GROUP_NONE, ZW, IW, 3},
  // C0-CF: C0, C1 and C8 (80186 shifts by immediate, ENTER) are taken as one byte
  {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {RET, GROUP_NONE, IW, NONE, 3},       {RET, GROUP_NONE, NONE, NONE, 1},
  {LES, GROUP_NONE, GW, EP, M | 2},     {LDS, GROUP_NONE, GW, EP, M | 2},     {UNNAMED, GROUP_C6, E, I, M | 3},     {UNNAMED, GROUP_C6, E, I, M | 4},
  {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {RETF, GROUP_NONE, IW, NONE, 3},      {RETF, GROUP_NONE, NONE, NONE, 1},
  {INT, GROUP_NONE, THREE, NONE, 1},    {INT, GROUP_NONE, IB, NONE, 2},       {INTO, GROUP_NONE, NONE, NONE, 1},    {IRET, GROUP_NONE, NONE, NONE, 1},
  // D0-DF: D4 and D5 own their second byte without showing it; D8-DF go to the coprocessor maps
  {UNNAMED, GROUP_SHIFT, E, ONE, M | 2}, {UNNAMED, GROUP_SHIFT, E, ONE, M | 2}, {UNNAMED, GROUP_SHIFT, E, CL, M | 2}, {UNNAMED, GROUP_SHIFT, E, CL, M | 2},
  {AAM, GROUP_NONE, NONE, NONE, 2},      {AAD, GROUP_NONE, NONE, NONE, 2},      {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {XLAT, GROUP_NONE, NONE, NONE, 1},
  {UNNAMED, GROUP_NONE, NONE, NONE, M | 2}, {UNNAMED, GROUP_NONE, NONE, NONE, M | 2}, {UNNAMED, GROUP_NONE, NONE, NONE, M | 2}, {UNNAMED, GROUP_NONE, NONE, NONE, M | 2},
  {UNNAMED, GROUP_NONE, NONE, NONE, M | 2}, {UNNAMED, GROUP_NONE, NONE, NONE, M | 2}, {UNNAMED, GROUP_NONE, NONE, NONE, M | 2}, {UNNAMED, GROUP_NONE, NONE, NONE, M | 2},
  // E0-EF
  {LOOPNE, GROUP_NONE, REL8, NONE, R8 | 2}, {LOOPE, GROUP_NONE, REL8, NONE, R8 | 2}, {LOOP, GROUP_NONE, REL8, NONE, R8 | 2},      {JCXZ, GROUP_NONE, REL8, NONE, R8 | 2},
  {IN, GROUP_NONE, AL, IB, 2},            {IN, GROUP_NONE, AX, IB, 2},           {OUT, GROUP_NONE, IB, AL, 2},             {OUT, GROUP_NONE, IB, AX, 2},
  {CALLN, GROUP_NONE, REL16, NONE, R16 | 3}, {JMP, GROUP_NONE, REL16, NONE, R16 | 3},  {JMPF, GROUP_NONE, AP, NONE, 5},          {JMP_SHORT, GROUP_NONE, REL8, NONE, R8 | 2},
  {IN, GROUP_NONE, AL, DX, 1},            {IN, GROUP_NONE, AX, DX, 1},           {OUT, GROUP_NONE, DX, AL, 1},             {OUT, GROUP_NONE, DX, AX, 1},
  // F0-FF: the prefixes are instructions of their own line
  {LOCK, GROUP_NONE, NONE, NONE, 1}, {UNNAMED, GROUP_NONE, NONE, NONE, 1}, {REPNE, GROUP_NONE, NONE, NONE, 1}, {REP, GROUP_NONE, NONE, NONE, 1},
  {HLT, GROUP_NONE, NONE, NONE, 1},  {CMC, GROUP_NONE, NONE, NONE, 1},     {UNNAMED, GROUP_F6, E, I, M | 2},    {UNNAMED, GROUP_F6, E, I, M | 2},
  {CLC, GROUP_NONE, NONE, NONE, 1},  {STC, GROUP_NONE, NONE, NONE, 1},     {CLI, GROUP_NONE, NONE, NONE, 1},    {STI, GROUP_NONE, NONE, NONE, 1},
  {CLD, GROUP_NONE, NONE, NONE, 1},  {STD, GROUP_NONE, NONE, NONE, 1},     {UNNAMED, GROUP_FE, E, NONE, M | 2}, {UNNAMED, GROUP_FF, E, NONE, M | 2},
};

// By group, then reg field.
constexpr GroupEntry kGroupList[GROUP_COUNT][8] = {
  {},
  {{ADD, 2, false}, {OR, 2, false}, {ADC, 2, false}, {SBB, 2, false}, {AND, 2, false}, {SUB, 2, false}, {XOR, 2, false}, {CMP, 2, false}},
  {{ROL, 2, false}, {ROR, 2, false}, {RCL, 2, false}, {RCR, 2, false}, {SHL, 2, false}, {SHR, 2, false}, {SHIFT6, 2, false}, {SAR, 2, false}},
  {{TEST, 2, true}, {TEST1, 1, false}, {NOT, 1, false}, {NEG, 1, false}, {MUL, 1, false}, {IMUL, 1, false}, {DIV, 1, false}, {IDIV, 1, false}},
  {{INC, 1, false}, {DEC, 1, false}, {UNNAMED, 1, false}, {UNNAMED, 1, false}, {UNNAMED, 1, false}, {UNNAMED, 1, false}, {UNNAMED, 1, false}, {UNNAMED, 1, false}},
  {{INC, 1, false}, {DEC, 1, false}, {CALL, 1, false}, {CALLF, 1, false}, {JMP, 1, false}, {JMPF, 1, false}, {PUSH, 1, false}, {UNNAMED, 1, false}},
  {{POP, 1, false}, {UNNAMED, 0, false}, {UNNAMED, 0, false}, {UNNAMED, 0, false}, {UNNAMED, 0, false}, {UNNAMED, 0, false}, {UNNAMED, 0, false}, {UNNAMED, 0, false}},
  {{MOV, 2, false}, {MOV, 0, false}, {MOV, 0, false}, {MOV, 0, false}, {MOV, 0, false}, {MOV, 0, false}, {MOV, 0, false}, {MOV, 0, false}},
};
// clang-format on

static_assert(std::size(kOneByteList) == 256, "one entry per opcode byte");
static_assert(std::size(kGroupList) == GROUP_COUNT, "one table per group");

// Bytes an operand form reads after the opcode and the ModRM byte.
constexpr unsigned form_bytes(Form f, unsigned op) {
  switch (f) {
    case IB: case IBS: case REL8: return 1;
    case IW: case REL16: case O: return 2;
    case I: return (op & 1) ? 2 : 1;
    case AP: return 4;
    default: return 0;
  }
}

constexpr bool is_modrm_form(Form f) { return f == E || f == EW || f == EP || f == G || f == GW || f == S; }

// Every opcode's forms read exactly its base length, except D4 and D5 (which
// own a byte they do not show) and F6/F7 (whose immediate the group adds);
// the ModRM forms appear only on the ModRM opcodes, once on each (but the
// ESC opcodes, which the coprocessor maps decode).
constexpr bool forms_match_lengths() {
  for (unsigned op = 0; op < 256; ++op) {
    const OpcodeEntry& e = kOneByteList[op];
    bool modrm = e.attr & OP_MODRM;
    unsigned n = 1 + (modrm ? 1 : 0) + form_bytes(e.a, op) + form_bytes(e.b, op);
    bool exempt = op == 0xD4 || op == 0xD5 || op == 0xF6 || op == 0xF7;
    if (!exempt && n != (e.attr & OP_LENGTH)) return false;
    if ((is_modrm_form(e.a) || is_modrm_form(e.b)) && !modrm) return false;
    if ((e.group != GROUP_NONE) != (e.mnemonic == UNNAMED && modrm && e.a == E)) return false;
    bool esc = op >= 0xD8 && op <= 0xDF;
    unsigned modrm_operands = (e.a == E || e.a == EW || e.a == EP) + (e.b == E || e.b == EW || e.b == EP);
    if (modrm && !esc && modrm_operands != 1) return false;  // the decoder reads it into one operand
  }
  return true;
}
static_assert(forms_match_lengths(), "the operand forms and the base lengths agree");
static_assert((kOneByteList[0xF7].attr & OP_LENGTH) == 2 && (kOneByteList[0xF7].attr & OP_MODRM));
static_assert((kOneByteList[0x9A].attr & OP_LENGTH) == 5 && (kOneByteList[0xE9].attr & OP_REL16));
static_assert(kOneByteList[0x0F].mnemonic == POP && kOneByteList[0xEB].mnemonic == JMP_SHORT);
}  // namespace opcodes

inline const OpcodeEntry& opcode_entry(std::uint8_t op) { return opcodes::kOneByteList[op]; }
inline const GroupEntry& group_entry(Group g, unsigned reg) { return opcodes::kGroupList[g][reg & 7]; }

namespace opcodes {
// Displacement bytes of the ModRM operand by ModRM byte: 1 for mod 1; 2 for
// mod 2 and for the direct address of mod 0 r/m 6.
constexpr std::array<std::uint8_t, 256> kDisplacement = [] {
  std::array<std::uint8_t, 256> t{};
  for (unsigned m = 0; m < 256; ++m) t[m] = (m >> 6) == 1 ? 1 : (m >> 6) == 2 || (m & 0xC7) == 6 ? 2 : 0;
  return t;
}();

// Immediate bytes that a group entry of reg field 0 adds past the base length
// (F6/F7 TEST: byte or word by w), by opcode.
constexpr std::array<std::uint8_t, 256> kReg0Immediate = [] {
  std::array<std::uint8_t, 256> t{};
  for (unsigned op = 0; op < 256; ++op) {
    const OpcodeEntry& e = kOneByteList[op];
    if (e.group != GROUP_NONE && kGroupList[e.group][0].adds_immediate) t[op] = (op & 1) ? 2 : 1;
  }
  return t;
}();

constexpr bool only_reg0_adds_immediates() {
  for (const auto& g : kGroupList)
    for (unsigned reg = 1; reg < 8; ++reg)
      if (g[reg].adds_immediate) return false;
  return true;
}
static_assert(only_reg0_adds_immediates(), "kReg0Immediate covers every added immediate");
static_assert(kReg0Immediate[0xF6] == 1 && kReg0Immediate[0xF7] == 2 && kReg0Immediate[0x80] == 0);
}  // namespace opcodes

// Bytes of an instruction with opcode op and next byte m, a WAIT counted
// alone: the base length, the ModRM displacement and an immediate the reg
// field adds. Table lookups only, since this runs for every instruction.
inline unsigned plain_length(std::uint8_t op, std::uint8_t m) {
  unsigned attr = opcodes::kOneByteList[op].attr;
  unsigned reg0 = 0u - static_cast<unsigned>((m & 0x38) == 0);      // all ones for reg field 0
  unsigned modrm = 0u - ((attr & OP_MODRM) >> 7);                    // all ones with a ModRM byte
  unsigned modrm_bytes = opcodes::kDisplacement[m] + (opcodes::kReg0Immediate[op] & reg0);
  return (attr & OP_LENGTH) + (modrm_bytes & modrm);
}
static_assert(OP_MODRM == 1u << 7);

// ---------------------------------------------------------------- 8087

// How an operand of the coprocessor maps is found.
enum class FpuForm : std::uint8_t {
  NONE,
  MEM,         // the ModRM memory operand
  ST,          // the stack top
  ST_I,         // ST(i), i the ModRM r/m field
  ST_I_NOT_1,   // ST(i), or no operand for i 1 (m D9 of the compares)
  ST_I_OR_TOP,  // ST(i), or the stack top for i 0
  AX,
};

struct FpuEntry {
  Mnemonic mnemonic = Mnemonic::RESERVED;
  Width width = Width::NONE;        // the size the first operand is shown with
  FpuForm a = FpuForm::NONE, b = FpuForm::NONE;
  const Mnemonic* by_i = nullptr;   // when set, the mnemonic is by_i[i] instead
};

namespace opcodes87 {
using enum Mnemonic;
using enum FpuForm;
using W = Width;

// By r/m field (or, for D9 E0-FF, by m AND 1Fh).
constexpr Mnemonic kD9Nop[8] = {FNOP, RESERVED, RESERVED, RESERVED, RESERVED, RESERVED, RESERVED, RESERVED};
constexpr Mnemonic kD9Constants[32] = {
    FCHS,  FABS,  RESERVED, RESERVED, FTST,    FXAM,    RESERVED, RESERVED,
    FLD1,  FLDL2T, FLDL2E,  FLDPI,    FLDLG2,  FLDLN2,  FLDZ,     RESERVED,
    F2XM1, FYL2X, FPTAN,    FPATAN,   FXTRACT, FPREM1,  FDECSTP,  FINCSTP,
    FPREM, FYL2XP1, FSQRT,  FSINCOS,  FRNDINT, FSCALE,  FSIN,     FCOS,
};
constexpr Mnemonic kDBControl[8] = {FENI, FDISI, FCLEX, FINIT, RESERVED, RESERVED, RESERVED, RESERVED};

// clang-format off
// Memory forms (mod 0-2), by opcode D8-DF, then reg field.
constexpr FpuEntry kFpuMemoryList[8][8] = {
  {{FADD, W::REAL32, MEM}, {FMUL, W::REAL32, MEM}, {FCOM, W::REAL32, MEM}, {FCOMP, W::REAL32, MEM},
   {FSUB, W::REAL32, MEM}, {FSUBR, W::REAL32, MEM}, {FDIV, W::REAL32, MEM}, {FDIVR, W::REAL32, MEM}},
  {{FLD, W::REAL32, MEM}, {RESERVED, W::NONE, MEM}, {FST, W::REAL32, MEM}, {FSTP, W::REAL32, MEM},
   {FLDENV, W::NONE, MEM}, {FLDCW, W::WORD, MEM}, {FSTENV, W::NONE, MEM}, {FSTCW, W::WORD, MEM}},
  {{FADD, W::INT32, MEM}, {FMUL, W::INT32, MEM}, {FCOM, W::INT32, MEM}, {FCOMP, W::INT32, MEM},
   {FSUB, W::INT32, MEM}, {FSUBR, W::INT32, MEM}, {FDIV, W::INT32, MEM}, {FDIVR, W::INT32, MEM}},
  {{FLD, W::INT32, MEM}, {RESERVED, W::NONE, NONE}, {FST, W::INT32, MEM}, {FSTP, W::INT32, MEM},
   {RESERVED, W::NONE, NONE}, {FLD, W::REAL80, MEM}, {RESERVED, W::NONE, NONE}, {FSTP, W::REAL80, MEM}},
  {{FADD, W::REAL64, MEM}, {FMUL, W::REAL64, MEM}, {FCOM, W::REAL64, MEM}, {FCOMP, W::REAL64, MEM},
   {FSUB, W::REAL64, MEM}, {FSUBR, W::REAL64, MEM}, {FDIV, W::REAL64, MEM}, {FDIVR, W::REAL64, MEM}},
  {{FLD, W::REAL64, MEM}, {RESERVED, W::NONE, MEM}, {FST, W::REAL64, MEM}, {FSTP, W::REAL64, MEM},
   {FRSTOR, W::NONE, MEM}, {RESERVED, W::NONE, MEM}, {FSAVE, W::NONE, MEM}, {FSTSW, W::WORD, MEM}},
  {{FADD, W::INT16, MEM}, {FMUL, W::INT16, MEM}, {FCOM, W::INT16, MEM}, {FCOMP, W::INT16, MEM},
   {FSUB, W::INT16, MEM}, {FSUBR, W::INT16, MEM}, {FDIV, W::INT16, MEM}, {FDIVR, W::INT16, MEM}},
  {{FLD, W::INT16, MEM}, {RESERVED, W::INT32, MEM}, {FST, W::INT16, MEM}, {FSTP, W::INT16, MEM},
   {FBLD, W::BCD80, MEM}, {FILD, W::INT64, MEM}, {FBSTP, W::BCD80, MEM}, {FISTP, W::INT64, MEM}},
};

// Register forms (mod 3), by opcode D8-DF, then reg field. The DF forms keep
// the size of the DF row.
constexpr FpuEntry kFpuRegisterList[8][8] = {
  {{FADD, W::NONE, ST, ST_I}, {FMUL, W::NONE, ST, ST_I}, {FCOM, W::NONE, ST_I}, {FCOMP, W::NONE, ST_I_NOT_1},
   {FSUB, W::NONE, ST, ST_I}, {FSUBR, W::NONE, ST, ST_I}, {FDIV, W::NONE, ST, ST_I}, {FDIVR, W::NONE, ST, ST_I}},
  {{FLD, W::NONE, ST_I}, {FXCH, W::NONE, ST_I}, {RESERVED, W::NONE, NONE, NONE, kD9Nop}, {FSTP, W::NONE, ST_I},
   {RESERVED, W::NONE, NONE, NONE, kD9Constants}, {RESERVED, W::NONE, NONE, NONE, kD9Constants + 8},
   {RESERVED, W::NONE, NONE, NONE, kD9Constants + 16}, {RESERVED, W::NONE, NONE, NONE, kD9Constants + 24}},
  {{FADD, W::NONE, ST_I, ST}, {FMUL, W::NONE, ST_I, ST}, {FCOM, W::NONE, ST_I}, {FCOMP, W::NONE, ST_I_NOT_1},
   {FSUB, W::NONE, ST_I, ST}, {FSUBR, W::NONE, ST_I, ST}, {FDIV, W::NONE, ST_I, ST}, {FDIVR, W::NONE, ST_I, ST}},
  {{RESERVED}, {RESERVED}, {RESERVED}, {RESERVED},
   {RESERVED, W::NONE, NONE, NONE, kDBControl}, {RESERVED}, {RESERVED}, {RESERVED}},
  {{FADD, W::NONE, ST_I, ST}, {FMUL, W::NONE, ST_I, ST}, {FCOM, W::NONE, ST_I}, {FCOMP, W::NONE, ST_I_NOT_1},
   {FSUB, W::NONE, ST_I, ST}, {FSUBR, W::NONE, ST_I, ST}, {FDIV, W::NONE, ST_I, ST}, {FDIVR, W::NONE, ST_I, ST}},
  {{FFREE, W::NONE, ST_I_OR_TOP}, {FXCH, W::NONE, ST_I_OR_TOP}, {FST, W::NONE, ST_I_OR_TOP}, {FSTP, W::NONE, ST_I_OR_TOP},
   {RESERVED}, {RESERVED}, {RESERVED}, {RESERVED}},
  {{FADDP, W::NONE, ST_I, ST}, {FMULP, W::NONE, ST_I, ST}, {FCOMP, W::NONE, ST_I}, {FCOMPP, W::NONE, ST_I_NOT_1},
   {FSUBRP, W::NONE, ST_I, ST}, {FSUBP, W::NONE, ST_I, ST}, {FDIVRP, W::NONE, ST_I, ST}, {FDIVP, W::NONE, ST_I, ST}},
  {{FFREE, W::INT32, ST_I}, {FXCH, W::INT32, ST_I}, {FSTP, W::INT32, ST_I}, {FSTP, W::INT32, ST_I},
   {FSTSW, W::INT32, AX}, {RESERVED, W::INT64, ST_I}, {RESERVED, W::NONE, ST_I}, {RESERVED, W::INT64, ST_I}},
};
// clang-format on

static_assert(std::size(kFpuMemoryList) == 8 && std::size(kFpuMemoryList[0]) == 8);
static_assert(std::size(kFpuRegisterList) == 8 && std::size(kFpuRegisterList[0]) == 8);
static_assert(std::size(kD9Constants) == 32 && kD9Constants[0x1A] == FSQRT);

// Memory forms show at most their one memory operand; register forms no memory.
constexpr bool fpu_forms_fit() {
  for (const auto& row : kFpuMemoryList)
    for (const FpuEntry& e : row)
      if (e.b != NONE || (e.a != MEM && e.a != NONE) || e.by_i) return false;
  for (const auto& row : kFpuRegisterList)
    for (const FpuEntry& e : row)
      if (e.a == MEM || e.b == MEM || (e.by_i && e.a != NONE)) return false;
  return true;
}
static_assert(fpu_forms_fit());
}  // namespace opcodes87

inline const FpuEntry& fpu_entry(unsigned op, std::uint8_t m) {
  return (m >> 6) == 3 ? opcodes87::kFpuRegisterList[op & 7][(m >> 3) & 7] : opcodes87::kFpuMemoryList[op & 7][(m >> 3) & 7];
}
