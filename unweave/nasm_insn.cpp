#include "unweave/nasm_insn.h"

#include <array>
#include <cstring>
#include <string_view>

#include "unweave/decode.h"
#include "unweave/opcodes.h"

namespace {

// A name copied as one 16-byte block (the room has that much slack); the
// pointer moves by its length.
struct Piece {
  char text[16];
  std::uint8_t length;
};

constexpr Piece piece(std::string_view v) {
  Piece x{};
  for (std::size_t k = 0; k < v.size() && k < 16; ++k) x.text[k] = v[k];
  x.length = static_cast<std::uint8_t>(v.size());
  return x;
}

template <std::size_t N>
constexpr std::array<Piece, N> pieces(const std::array<std::string_view, N>& v) {
  std::array<Piece, N> t{};
  for (std::size_t i = 0; i < N; ++i) t[i] = piece(v[i]);
  return t;
}

inline char* put(char* p, const Piece& x) {
  std::memcpy(p, x.text, sizeof x.text);
  return p + x.length;
}

constexpr auto kReg16 = pieces<8>({"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"});
constexpr auto kReg8 = pieces<8>({"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"});
constexpr auto kSreg = pieces<4>({"es", "cs", "ss", "ds"});
constexpr auto kBase = pieces<8>({"bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx"});
constexpr bool names_fit() {
  for (std::string_view n : kMnemonicText)
    if (n.size() > 16) return false;
  return true;
}
static_assert(names_fit(), "every name is copied as one block");

// The coprocessor instructions that have a wait form keep NASM's no-wait
// name; the others are named without the "n".
constexpr Mnemonic kNoWaitForms[] = {Mnemonic::FINIT, Mnemonic::FCLEX, Mnemonic::FSTSW, Mnemonic::FSTCW,
                                     Mnemonic::FSTENV, Mnemonic::FSAVE, Mnemonic::FENI, Mnemonic::FDISI};

bool is_fpu(const Instruction& in) { return in.opcode >= 0xD8 && in.opcode <= 0xDF; }

bool integer_width(Width w) { return w == Width::INT16 || w == Width::INT32 || w == Width::INT64; }

// NASM's names where they are not the listing's, for every instruction:
// empty for those NASM has no name for.
struct NasmName {
  Piece name;
  bool fixed;  // this name, also for a coprocessor opcode
};
constexpr std::array<NasmName, kMnemonicText.size()> nasm_names() {
  using M = Mnemonic;
  std::array<NasmName, kMnemonicText.size()> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = {piece(kMnemonicText[i]), false};
  for (M m : {M::UNNAMED, M::RESERVED, M::SHIFT6, M::TEST1, M::SEG, M::LOCK, M::REP, M::REPNE})
    t[static_cast<std::size_t>(m)] = {piece(""), true};
  auto name = [&t](M m, std::string_view n) { t[static_cast<std::size_t>(m)] = {piece(n), true}; };
  name(M::CALLN, "call");
  name(M::CALLF, "call");
  name(M::JMPF, "jmp");
  name(M::JMP_SHORT, "jmp");
  name(M::XLAT, "xlatb");
  name(M::WAIT, "fwait");
  name(M::INT, "int");  // int3 where the number is in the opcode
  name(M::FBSTP, "fbstp");
  name(M::FNOP, "fnop");
  return t;
}
constexpr auto kNasmNames = nasm_names();

// NASM's name of the instruction written at p; p itself when NASM has none for it.
char* mnemonic(const Instruction& in, std::uint8_t m, char* p) {
  using M = Mnemonic;
  static constexpr Piece kInt3 = piece("int3"), kFsubr = piece("fsubr"), kFsub = piece("fsub"),
                         kFdivr = piece("fdivr"), kFdiv = piece("fdiv");
  const NasmName& own = kNasmNames[static_cast<std::size_t>(in.mnemonic)];
  if (own.fixed || !is_fpu(in)) {
    if (in.mnemonic == M::INT && in.op[0].kind == OperandKind::IMM && in.op[0].field == 0) return put(p, kInt3);
    return put(p, own.name);
  }
  const Piece& name = own.name;
  for (M n : kNoWaitForms)
    if (in.mnemonic == n) return put(p, name);
  // "fnadd" is fadd: the name from its third letter
  bool memory = (m >> 6) != 3;
  if (memory && integer_width(in.op[0].width) && in.mnemonic != M::FILD && in.mnemonic != M::FISTP &&
      in.mnemonic != M::FIST) {
    *p++ = 'f', *p++ = 'i';  // fild, fist, fistp, fiadd, ...
  } else {
    // DC's register forms take the D8 names, which NASM reads the other way round.
    if (in.opcode == 0xDC && !memory) {
      if (in.mnemonic == M::FSUB) return put(p, kFsubr);
      if (in.mnemonic == M::FSUBR) return put(p, kFsub);
      if (in.mnemonic == M::FDIV) return put(p, kFdivr);
      if (in.mnemonic == M::FDIVR) return put(p, kFdiv);
    }
    *p++ = 'f';
  }
  std::memcpy(p, name.text + 2, sizeof name.text - 2);
  return p + name.length - 2;
}

// Encodings NASM never chooses for what it reads: the instruction is written
// as its bytes.
bool encodes(std::uint8_t op, std::uint8_t m) {
  unsigned mod = m >> 6, reg = (m >> 3) & 7, rm = m & 7;
  bool registers = mod == 3;
  if (op >= 0xD8 && op <= 0xDF) {
    if (!registers) return true;
    switch (op) {
      case 0xD9: return reg != 3;              // D9 D8+i is an alias of fstp
      case 0xDC: return reg != 2 && reg != 3;  // aliases of fcom, fcomp
      case 0xDD: return reg != 1;              // an alias of fxch
      case 0xDE: return reg != 2 && (reg != 3 || m == 0xD9);
      case 0xDF: return m == 0xE0;
      default: return true;
    }
  }
  if (op < 0x40 && (op & 6) == 2 && registers) return false;  // NASM writes register pairs the other way
  if ((op == 0x8A || op == 0x8B) && registers) return false;
  if ((op >= 0x88 && op <= 0x8B) && mod == 0 && rm == 6 && reg == 0) return false;  // NASM takes A0h-A3h
  switch (op) {
    case 0x0F: return false;                          // pop cs
    case 0x82: return false;                          // an alias of 80h
    case 0x80:
    case 0x81: return !(registers && rm == 0);        // NASM takes the AL/AX form
    case 0x87: return !(registers && (reg == 0 || rm == 0));  // NASM takes 90h+r
    case 0x8C:
    case 0x8E: return reg < 4 && !(op == 0x8E && reg == 1);
    case 0x8D:
    case 0xC4:
    case 0xC5: return !registers;
    case 0x8F: return reg == 0 && !registers;         // NASM takes 58h+r
    case 0xC6:
    case 0xC7: return reg == 0 && !registers;         // NASM takes B0h/B8h+r
    case 0xD4:
    case 0xD5: return true;
    case 0xF6:
    case 0xF7: return reg != 1 && !(reg == 0 && registers && rm == 0);  // NASM takes A8h/A9h
    case 0xFE: return reg < 2;
    case 0xFF:
      if (reg == 7) return false;
      if (registers) return reg == 2 || reg == 4;     // inc, dec, push: the short forms; call/jmp far: none
      return true;
    default: return true;
  }
}

// encodes by opcode and ModRM byte, a bit each, made on first use.
struct EncodesTable {
  std::uint64_t bits[256 * 256 / 64] = {};
  EncodesTable() {
    for (unsigned op = 0; op < 256; ++op)
      for (unsigned m = 0; m < 256; ++m)
        if (encodes(static_cast<std::uint8_t>(op), static_cast<std::uint8_t>(m)))
          bits[(op * 256 + m) / 64] |= std::uint64_t{1} << (m % 64);
  }
};

bool nasm_encodes(const Instruction& in, std::uint8_t m) {
  static const EncodesTable table;
  unsigned i = in.opcode * 256u + m;
  return table.bits[i / 64] >> (i % 64) & 1;
}

struct Writer {
  const Instruction& in;
  const Piece* seg;  // an override for the memory operand, or null
  NasmInsn& ins;
  bool exact = true;
  bool memory = false;

  void field(std::uint32_t at, NasmField kind) {
    if (ins.fields < 2) {
      ins.field_at[ins.fields] = at;
      ins.field_kind[ins.fields] = kind;
      ++ins.fields;
    }
  }
  // The fixup on a 16-bit field, written symbolically at p; its end when
  // there is one, else null. One NASM cannot write leaves the instruction
  // inexact and the number shown.
  char* symbolic(char* p, std::uint32_t at, NasmField kind) {
    if (!nasm_has_fixup(at)) return nullptr;
    field(at, kind);
    if (char* end = nasm_fixup_operand(at, kind, p)) return end;
    exact = false;
    return nullptr;
  }
  // A 16-bit field at `at` holding v, written at p in the form h:
  // symbolically when a fixup lies on it; `symbolic` says which.
  char* field16(char* p, NasmHole h, std::uint32_t at, std::uint16_t v, bool* symbolic = nullptr) {
    ++ins.holes;
    ins.hole = h;
    ins.hole_at = at;
    ins.hole_text = p;
    char* end = nullptr;
    if (nasm_has_fixup(at)) {
      field(at, h.kind);
      end = nasm_field_text(h, at, v, true, p);
      if (!end) exact = false;
    }
    if (symbolic) *symbolic = end != nullptr;
    if (!end) end = nasm_field_text(h, at, v, false, p);
    return ins.hole_end = end;
  }
};

char* number(char* p, unsigned v) { return nasm_number(p, v); }

char* signed_number(char* p, int v) {
  if (v < 0) {
    *p++ = '-';
    v = -v;
  }
  return number(p, static_cast<unsigned>(v));
}

// By Width: NASM's size word with its space.
constexpr auto kSizeWord = pieces<11>({"", "byte ", "word ", "", "word ", "dword ", "qword ", "dword ", "qword ",
                                       "tword ", "tword "});
static_assert(kSizeWord.size() == static_cast<std::size_t>(Width::BCD80) + 1);

constexpr Piece kByte = piece("byte "), kWord = piece("word "), kFar = piece("far "), kNear = piece("near "),
                kShort = piece("short "), kStrictWord = piece("strict word "), kDollars = piece("$$+0x");

char* memory_operand(Writer& w, const Operand& x, bool sized, char* p) {
  w.memory = true;
  if (sized) {
    Mnemonic mn = w.in.mnemonic;
    bool far = mn == Mnemonic::CALLF || mn == Mnemonic::JMPF;
    bool near = mn == Mnemonic::CALL || mn == Mnemonic::JMP;  // NASM's default
    if (far)
      p = put(p, kFar);
    else if (!near)
      p = put(p, kSizeWord[static_cast<std::size_t>(x.width)]);
  }
  *p++ = '[';
  if (w.seg) {
    p = put(p, *w.seg);
    *p++ = ':';
  }
  if (x.kind == OperandKind::ADDRESS) {
    p = w.field16(p, {NasmFieldForm::NUMBER, 0, NasmField::DISP16}, x.field, x.value);
    *p++ = ']';
    return p;
  }
  const Piece& base = kBase[x.reg & 7];
  if (x.disp_size == 0) {
    p = put(p, base);
    *p++ = ']';
    return p;
  }
  if (x.disp_size == 2) {
    // The displacement follows the opcode and the ModRM byte.
    p = w.field16(p, {NasmFieldForm::BASED, static_cast<std::uint8_t>(x.reg & 7), NasmField::DISP16},
                  w.in.offset + 2, x.value);
    *p++ = ']';
    return p;
  }
  int v = static_cast<std::int16_t>(x.value);
  if (v == 0 && x.reg != 6) p = put(p, kByte);  // NASM would leave it out
  p = put(p, base);
  if (v >= 0) *p++ = '+';
  p = signed_number(p, v);
  *p++ = ']';
  return p;
}

char* target(Writer& w, char* p, std::uint32_t to) {
  w.ins.target_text = p;
  return w.ins.target_end = nasm_target(p, to);
}

char* operand(Writer& w, const Operand& x, bool sized, char* p) {
  const Instruction& in = w.in;
  if (x.kind == OperandKind::REG) return put(p, x.width == Width::BYTE ? kReg8[x.reg & 7] : kReg16[x.reg & 7]);  // the most common
  switch (x.kind) {
    case OperandKind::NONE: return p;
    case OperandKind::REG: return put(p, x.width == Width::BYTE ? kReg8[x.reg & 7] : kReg16[x.reg & 7]);
    case OperandKind::SREG: return put(p, kSreg[x.reg & 3]);
    case OperandKind::MEMORY:
    case OperandKind::ADDRESS: return memory_operand(w, x, sized, p);
    case OperandKind::IMM: {
      if (x.width == Width::BYTE) {
        if (in.opcode == 0x83 || in.opcode == 0x6A) return signed_number(put(p, kByte), static_cast<std::int8_t>(x.value & 0xFF));
        return number(p, x.value & 0xFF);
      }
      // where NASM has a sign-extended byte form, the word form is asked for
      std::uint8_t op = in.opcode;
      bool strict = (op < 0x40 && (op & 7) == 5) || op == 0x81 || op == 0x68;
      return w.field16(p, {strict ? NasmFieldForm::STRICT : NasmFieldForm::NUMBER, 0, NasmField::IMM16}, x.field,
                       x.value);
    }
    case OperandKind::SHORT_TARGET:
      w.ins.placed = true;
      w.ins.target_size = 1;
      if (in.mnemonic == Mnemonic::JMP_SHORT || (in.opcode >= 0x70 && in.opcode <= 0x7F)) p = put(p, kShort);
      return target(w, p, x.value);
    case OperandKind::NEAR_TARGET: {
      w.ins.placed = true;
      w.ins.target_size = 2;
      p = put(p, kNear);
      bool symbolic;
      char* end = w.field16(p, {NasmFieldForm::NEAR, 0, NasmField::REL16}, x.field, x.value, &symbolic);
      if (!symbolic) w.ins.target_text = p, w.ins.target_end = end;
      return end;
    }
    case OperandKind::FAR_TARGET: {
      w.ins.holes += 2;
      if (char* end = w.symbolic(put(p, kFar), x.field, NasmField::FAR)) {
        w.field(x.field + 2, NasmField::FAR);  // the segment word goes with the offset
        return end;
      }
      std::uint16_t segment = static_cast<std::uint16_t>(nasm_byte(x.field + 2) | nasm_byte(x.field + 3) << 8);
      if (nasm_has_fixup(x.field + 2) || nasm_has_fixup(x.field)) {
        w.field(x.field + 2, NasmField::FAR);
        w.exact = false;
      }
      p = number(p, segment);
      *p++ = ':';
      return number(p, x.value);
    }
    case OperandKind::ST: *p++ = 's', *p++ = 't', *p++ = '0'; return p;
    case OperandKind::ST_REG: *p++ = 's', *p++ = 't', *p++ = static_cast<char>('0' + (x.reg & 7)); return p;
  }
  return p;
}

bool is_memory(const Operand& x) { return x.kind == OperandKind::MEMORY || x.kind == OperandKind::ADDRESS; }

bool iterated_in(std::uint32_t from, std::uint32_t to) {
  for (std::uint32_t k = from; nasm_iter_set && k < to; ++k)
    if (nasm_iterated(k)) return true;
  return false;
}

// The instruction at o, without prefixes of its own, whose second byte is m,
// written at p; answers the text's end, p itself when NASM has no name for
// it (and then the override of a string instruction, seg, is all that was
// written).
char* decode_plain(std::uint32_t o, std::uint8_t m, const Piece* seg, NasmInsn& ins, bool* memory, char* p) {
  Instruction in;
  decode_instruction(o, in);
  ins.length = in.length;
  Writer w{in, seg, ins};
  if (seg && in.count == 0 &&
      ((in.opcode >= 0xA4 && in.opcode <= 0xAF && in.opcode != 0xA8 && in.opcode != 0xA9) || in.opcode == 0xD7)) {
    // the override goes before a string instruction
    p = put(p, *seg);
    *p++ = ' ';
    w.memory = true;
  }
  char* name = p;
  p = mnemonic(in, m, p);
  if (p == name) return p;
  // A memory operand needs its size where no register and no far target gives
  // it (a shift count in CL does not give it).
  bool sized = in.count == 1 || in.opcode == 0xD2 || in.opcode == 0xD3 ||
               (in.count == 2 && (in.op[0].kind == OperandKind::IMM || in.op[1].kind == OperandKind::IMM));
  unsigned shown = in.opcode == 0xCC ? 0 : in.count;  // int3 has its 3 in the name
  for (unsigned k = 0; k < shown; ++k) {
    char* before = p;
    if (k) *p++ = ',';
    *p++ = ' ';
    char* at = p;
    p = operand(w, in.op[k], sized && is_memory(in.op[k]), p);
    if (p == at) p = before;
  }
  if ((in.opcode == 0xD4 || in.opcode == 0xD5) && m != 10) {  // aam and aad with another base
    *p++ = ' ';
    p = number(p, m);
  }
  ins.exact = w.exact && nasm_encodes(in, m) && !(nasm_iter_set && iterated_in(o, o + in.length));  // iterated bytes: not in the image the decoder reads
  *memory = w.memory;
  return p;
}

bool is_segment_prefix(std::uint8_t b) { return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E; }
bool is_repeat_or_lock(std::uint8_t b) { return b == 0xF0 || b == 0xF2 || b == 0xF3; }
bool is_string(std::uint8_t b) { return (b >= 0xA4 && b <= 0xA7) || (b >= 0xAA && b <= 0xAF); }

// Back to an empty record.
void reset(NasmInsn& ins) {
  ins.length = 0;
  ins.exact = false;
  ins.placed = false;
  ins.target_text = ins.target_end = nullptr;
  ins.target_size = 0;
  ins.fields = 0;
  ins.holes = 0;
  ins.hole_text = ins.hole_end = nullptr;
}

constexpr Piece kWaitName = piece("fwait"), kLock = piece("lock"), kRepne = piece("repne"), kRep = piece("rep"),
                kLockSpace = piece("lock "), kRepneSpace = piece("repne "), kRepeSpace = piece("repe "),
                kRepSpace = piece("rep ");

}  // namespace

char* nasm_decode(std::uint32_t o, NasmInsn& ins, char* p) {
  reset(ins);
  std::uint8_t op = nasm_byte(o), next = nasm_byte(o + 1);
  bool memory = false;
  if (op == 0x9B) {  // a WAIT is an instruction of its own here
    ins.length = 1;
    ins.exact = !nasm_iterated(o);
    return put(p, kWaitName);
  }
  if (is_segment_prefix(op) && !is_segment_prefix(next) && !is_repeat_or_lock(next) && next != 0x9B) {
    const Piece& seg = kSreg[(op >> 3) & 3];
    char* end = decode_plain(o + 1, nasm_byte(o + 2), &seg, ins, &memory, p);
    if (memory && ins.exact && !nasm_iterated(o)) {
      ++ins.length;
      return end;
    }
    reset(ins);
    ins.length = 1;
    return put(p, seg);  // an override the next instruction does not use
  }
  if (is_repeat_or_lock(op)) {
    if (!is_segment_prefix(next) && !is_repeat_or_lock(next) && next != 0x9B) {
      bool compares = next == 0xA6 || next == 0xA7 || next == 0xAE || next == 0xAF;
      const Piece& prefix = op == 0xF0 ? kLockSpace : op == 0xF2 ? kRepneSpace : compares ? kRepeSpace : kRepSpace;
      char* end = decode_plain(o + 1, nasm_byte(o + 2), nullptr, ins, &memory, p + prefix.length);
      bool fits = op == 0xF0 ? memory : is_string(next);
      if (fits && ins.exact && !nasm_iterated(o)) {
        std::memcpy(p, prefix.text, prefix.length);
        ++ins.length;
        return end;
      }
    }
    reset(ins);
    ins.length = 1;
    return put(p, op == 0xF0 ? kLock : op == 0xF2 ? kRepne : kRep);
  }
  char* end = decode_plain(o, next, nullptr, ins, &memory, p);
  if (ins.length == 0) ins.length = 1;
  return end;
}

char* nasm_field_text(const NasmHole& h, std::uint32_t at, std::uint16_t v, bool fixup, char* p) {
  if (fixup) {
    if (h.form == NasmFieldForm::BASED) {
      p = put(p, kBase[h.base & 7]);
      *p++ = '+';
    }
    return nasm_fixup_operand(at, h.kind, p);
  }
  switch (h.form) {
    case NasmFieldForm::NUMBER: return number(p, v);
    case NasmFieldForm::STRICT: return number(put(p, kStrictWord), v);
    case NasmFieldForm::NEAR: return nasm_target(p, at + 2 + v);
    case NasmFieldForm::BASED: break;
  }
  int d = static_cast<std::int16_t>(v);
  if (d >= -128 && d <= 127) p = put(p, kWord);  // NASM would take a byte
  p = put(p, kBase[h.base & 7]);
  if (d >= 0) *p++ = '+';
  return signed_number(p, d);
}

char* nasm_target(char* p, std::uint32_t to) {
  to &= 0xFFFF;
  if (char* end = nasm_label_at(to, p)) return end;
  return nasm_hex(put(p, kDollars), to);
}

char* nasm_number(char* p, unsigned v) {
  if (v < 10) {
    *p++ = static_cast<char>('0' + v);
    return p;
  }
  *p++ = '0', *p++ = 'x';
  return nasm_hex(p, v);
}

// "%02X" of every byte.
constexpr std::array<char, 512> hex_pairs() {
  std::array<char, 512> t{};
  for (unsigned b = 0; b < 256; ++b) t[2 * b] = "0123456789ABCDEF"[b >> 4], t[2 * b + 1] = "0123456789ABCDEF"[b & 15];
  return t;
}
constexpr auto kHexPairs = hex_pairs();

char* nasm_hex(char* p, unsigned v) {
  char* end = p + (35 - static_cast<unsigned>(__builtin_clz(v | 1))) / 4;  // after the digits
  char* q = end;
  for (; v >= 0x100; v >>= 8) std::memcpy(q -= 2, &kHexPairs[2 * (v & 0xFF)], 2);
  if (v >= 0x10)
    std::memcpy(q - 2, &kHexPairs[2 * v], 2);
  else
    q[-1] = kHexPairs[2 * v + 1];
  return end;
}

unsigned nasm_length(std::uint32_t o) {
  if (nasm_byte(o) == 0x9B) return 1;
  std::uint8_t op = image_byte(o);
  return op == 0x9B ? instruction_length(o) : plain_length(op, image_byte(o + 1));
}
