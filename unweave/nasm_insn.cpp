#include "unweave/nasm_insn.h"

#include <cstring>
#include <string_view>

#include "unweave/decode.h"

namespace {

constexpr std::string_view kReg16[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
constexpr std::string_view kReg8[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
constexpr std::string_view kSreg[4] = {"es", "cs", "ss", "ds"};
constexpr std::string_view kBase[8] = {"bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx"};

// Back to the first m characters of t (m at most its length).
void cut(Text& t, std::size_t m) {
  t.n = m;
  t.s[m] = '\0';
}

// Appends a short text without a library call: the formatter's pieces are
// a few characters each.
inline Text& put(Text& t, std::string_view v) {
  if (v.size() > kTextMax - 1 - t.n) return t.add(v);  // cut at the capacity, as add does
  char* d = t.s + t.n;
  for (char c : v) *d++ = c;
  t.n += v.size();
  t.s[t.n] = '\0';
  return t;
}

// The coprocessor instructions that have a wait form keep NASM's no-wait
// name; the others are named without the "n".
constexpr Mnemonic kNoWaitForms[] = {Mnemonic::FINIT, Mnemonic::FCLEX, Mnemonic::FSTSW, Mnemonic::FSTCW,
                                     Mnemonic::FSTENV, Mnemonic::FSAVE, Mnemonic::FENI, Mnemonic::FDISI};

bool is_fpu(const Instruction& in) { return in.opcode >= 0xD8 && in.opcode <= 0xDF; }

bool integer_width(Width w) { return w == Width::INT16 || w == Width::INT32 || w == Width::INT64; }

// NASM's name of the instruction, or empty when NASM has none for it.
void mnemonic(const Instruction& in, std::uint8_t m, Text& t) {
  using M = Mnemonic;
  std::string_view text = mnemonic_text(in.mnemonic);
  switch (in.mnemonic) {
    case M::UNNAMED:
    case M::RESERVED:
    case M::SHIFT6:
    case M::TEST1:
    case M::SEG:
    case M::LOCK:
    case M::REP:
    case M::REPNE: return;
    case M::CALLN:
    case M::CALLF: put(t, "call"); return;
    case M::JMPF:
    case M::JMP_SHORT: put(t, "jmp"); return;
    case M::XLAT: put(t, "xlatb"); return;
    case M::WAIT: put(t, "fwait"); return;
    case M::INT:
      put(t, in.op[0].kind == OperandKind::IMM && in.op[0].field == 0 ? "int3" : "int");
      return;
    case M::FBSTP: put(t, "fbstp"); return;
    case M::FNOP: put(t, "fnop"); return;
    default: break;
  }
  if (!is_fpu(in)) {
    put(t, text);
    return;
  }
  for (M n : kNoWaitForms)
    if (in.mnemonic == n) {
      put(t, text);
      return;
    }
  std::string_view plain = text.substr(2);  // "fnadd" is fadd
  bool memory = (m >> 6) != 3;
  if (memory && integer_width(in.op[0].width) && in.mnemonic != M::FILD && in.mnemonic != M::FISTP &&
      in.mnemonic != M::FIST) {
    put(t, "fi").add(plain);  // fild, fist, fistp, fiadd, ...
    return;
  }
  // DC's register forms take the D8 names, which NASM reads the other way round.
  if (in.opcode == 0xDC && !memory) {
    if (in.mnemonic == M::FSUB) return void(put(t, "fsubr"));
    if (in.mnemonic == M::FSUBR) return void(put(t, "fsub"));
    if (in.mnemonic == M::FDIV) return void(put(t, "fdivr"));
    if (in.mnemonic == M::FDIVR) return void(put(t, "fdiv"));
  }
  t.add('f').add(plain);
}

// Encodings NASM never chooses for what it reads: the instruction is written
// as its bytes.
bool nasm_encodes(const Instruction& in, std::uint8_t m) {
  std::uint8_t op = in.opcode;
  unsigned mod = m >> 6, reg = (m >> 3) & 7, rm = m & 7;
  bool registers = mod == 3;
  if (is_fpu(in)) {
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

struct Writer {
  const Instruction& in;
  std::string_view seg;  // an override for the memory operand, or empty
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
  // The fixup on a 16-bit field, written symbolically; true when there is one.
  // One NASM cannot write leaves the instruction inexact and the number shown.
  bool symbolic(Text& t, std::uint32_t at, NasmField kind) {
    if (!nasm_has_fixup(at)) return false;
    field(at, kind);
    std::size_t before = t.n;
    if (nasm_fixup_operand(at, kind, t)) return true;
    cut(t, before);
    exact = false;
    return false;
  }
};

void number(Text& t, unsigned v) {
  if (v < 10) {
    t.add(static_cast<char>('0' + v));
    return;
  }
  char d[12];
  int k = sizeof d;
  do d[--k] = "0123456789ABCDEF"[v & 15], v >>= 4;
  while (v);
  d[--k] = 'x';
  d[--k] = '0';
  put(t, std::string_view(d + k, sizeof d - static_cast<unsigned>(k)));
}

void signed_number(Text& t, int v) {
  if (v < 0) {
    t.add('-');
    v = -v;
  }
  number(t, static_cast<unsigned>(v));
}

std::string_view size_word(Width w) {
  switch (w) {
    case Width::BYTE: return "byte";
    case Width::WORD:
    case Width::INT16: return "word";
    case Width::INT32:
    case Width::REAL32: return "dword";
    case Width::INT64:
    case Width::REAL64: return "qword";
    case Width::REAL80:
    case Width::BCD80: return "tword";
    default: return "";
  }
}

void memory_operand(Writer& w, const Operand& x, bool sized, Text& t) {
  w.memory = true;
  if (sized) {
    Mnemonic mn = w.in.mnemonic;
    bool far = mn == Mnemonic::CALLF || mn == Mnemonic::JMPF;
    bool near = mn == Mnemonic::CALL || mn == Mnemonic::JMP;  // NASM's default
    std::string_view size = far ? "far" : near ? "" : size_word(x.width);
    if (!size.empty()) put(t, size).add(' ');
  }
  t.add('[');
  if (!w.seg.empty()) put(t, w.seg).add(':');
  if (x.kind == OperandKind::ADDRESS) {
    if (!w.symbolic(t, x.field, NasmField::DISP16)) number(t, x.value);
    t.add(']');
    return;
  }
  if (x.disp_size == 0) {
    put(t, kBase[x.reg & 7]).add(']');
    return;
  }
  // The displacement follows the opcode and the ModRM byte.
  std::uint32_t at = w.in.offset + 2;
  Text sym;
  if (x.disp_size == 2 && w.symbolic(sym, at, NasmField::DISP16)) {
    put(t, kBase[x.reg & 7]).add('+').add(sym).add(']');
    return;
  }
  int v = static_cast<std::int16_t>(x.value);
  if (x.disp_size == 1 && v == 0 && x.reg != 6) put(t, "byte ");                // NASM would leave it out
  if (x.disp_size == 2 && v >= -128 && v <= 127) put(t, "word ");               // NASM would take a byte
  put(t, kBase[x.reg & 7]);
  if (v >= 0) t.add('+');
  signed_number(t, v);
  t.add(']');
}

// A near or short branch target: a label of this segment, or $$ + offset.
void target(Text& t, std::uint32_t to) {
  to &= 0xFFFF;
  if (!nasm_label_at(to, t)) put(t, "$$+0x").hex(to);
}

void operand(Writer& w, const Operand& x, bool sized, Text& t) {
  const Instruction& in = w.in;
  switch (x.kind) {
    case OperandKind::NONE: return;
    case OperandKind::REG: put(t, x.width == Width::BYTE ? kReg8[x.reg & 7] : kReg16[x.reg & 7]); return;
    case OperandKind::SREG: put(t, kSreg[x.reg & 3]); return;
    case OperandKind::MEMORY:
    case OperandKind::ADDRESS: return memory_operand(w, x, sized, t);
    case OperandKind::IMM: {
      if (x.width == Width::BYTE) {
        if (in.opcode == 0x83 || in.opcode == 0x6A) {
          put(t, "byte ");
          signed_number(t, static_cast<std::int8_t>(x.value & 0xFF));
        } else {
          number(t, x.value & 0xFF);
        }
        return;
      }
      Text sym;
      if (w.symbolic(sym, x.field, NasmField::IMM16)) return void(t.add(sym));
      // where NASM has a sign-extended byte form, the word form is asked for
      std::uint8_t op = in.opcode;
      if ((op < 0x40 && (op & 7) == 5) || op == 0x81 || op == 0x68) put(t, "strict word ");
      number(t, x.value);
      return;
    }
    case OperandKind::SHORT_TARGET:
      if (in.mnemonic == Mnemonic::JMP_SHORT || (in.opcode >= 0x70 && in.opcode <= 0x7F)) put(t, "short ");
      return target(t, x.value);
    case OperandKind::NEAR_TARGET:
      put(t, "near ");
      if (!w.symbolic(t, x.field, NasmField::REL16)) target(t, x.field + 2 + x.value);
      return;
    case OperandKind::FAR_TARGET: {
      Text sym;
      if (w.symbolic(sym, x.field, NasmField::FAR)) {
        w.field(x.field + 2, NasmField::FAR);  // the segment word goes with the offset
        put(t, "far ").add(sym);
        return;
      }
      std::uint16_t segment = static_cast<std::uint16_t>(nasm_byte(x.field + 2) | nasm_byte(x.field + 3) << 8);
      if (nasm_has_fixup(x.field + 2) || nasm_has_fixup(x.field)) {
        w.field(x.field + 2, NasmField::FAR);
        w.exact = false;
      }
      number(t, segment);
      t.add(':');
      number(t, x.value);
      return;
    }
    case OperandKind::ST: put(t, "st0"); return;
    case OperandKind::ST_REG: put(t, "st").dec(x.reg & 7); return;
  }
}

bool is_memory(const Operand& x) { return x.kind == OperandKind::MEMORY || x.kind == OperandKind::ADDRESS; }

// The instruction at o, without prefixes of its own, written into ins.text
// (which holds at most a segment override).
void decode_plain(std::uint32_t o, std::string_view seg, NasmInsn& ins, bool* memory) {
  Instruction in;
  decode_instruction(o, in);
  ins.length = in.length;
  std::uint8_t m = nasm_byte(o + 1);
  Writer w{in, seg, ins};
  Text& t = ins.text;
  bool string = in.count == 0 && ((in.opcode >= 0xA4 && in.opcode <= 0xAF && in.opcode != 0xA8 && in.opcode != 0xA9) ||
                                  in.opcode == 0xD7);
  if (string && !seg.empty()) {  // the override goes before a string instruction
    put(t, seg).add(' ');
    w.memory = true;
  }
  std::size_t start = t.n;
  mnemonic(in, m, t);
  if (t.n == start) return;
  // A memory operand needs its size where no register and no far target gives
  // it (a shift count in CL does not give it).
  bool sized = in.count == 1 || in.opcode == 0xD2 || in.opcode == 0xD3 ||
               (in.count == 2 && (in.op[0].kind == OperandKind::IMM || in.op[1].kind == OperandKind::IMM));
  unsigned shown = in.opcode == 0xCC ? 0 : in.count;  // int3 has its 3 in the name
  for (unsigned k = 0; k < shown; ++k) {
    std::size_t before = t.n;
    put(t, k ? ", " : " ");
    std::size_t at = t.n;
    operand(w, in.op[k], sized && is_memory(in.op[k]), t);
    if (t.n == at) cut(t, before);
  }
  if ((in.opcode == 0xD4 || in.opcode == 0xD5) && m != 10) number(t.add(' '), m);  // aam and aad with another base
  ins.exact = w.exact && nasm_encodes(in, m);
  *memory = w.memory;
  // Bytes of iterated data are not in the image the decoder reads.
  for (std::uint32_t k = o; nasm_iter_set && k < o + in.length; ++k)
    if (nasm_iterated(k)) ins.exact = false;
}

bool is_segment_prefix(std::uint8_t b) { return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E; }
bool is_repeat_or_lock(std::uint8_t b) { return b == 0xF0 || b == 0xF2 || b == 0xF3; }
bool is_string(std::uint8_t b) { return (b >= 0xA4 && b <= 0xA7) || (b >= 0xAA && b <= 0xAF); }

// Back to an empty record without touching the whole text.
void reset(NasmInsn& ins) {
  ins.length = 0;
  ins.exact = false;
  ins.text.clear();
  ins.fields = 0;
}

}  // namespace

void nasm_decode(std::uint32_t o, NasmInsn& ins) {
  reset(ins);
  std::uint8_t op = nasm_byte(o), next = nasm_byte(o + 1);
  bool memory = false;
  if (op == 0x9B) {  // a WAIT is an instruction of its own here
    ins.length = 1;
    put(ins.text, "fwait");
    ins.exact = !nasm_iterated(o);
    return;
  }
  if (is_segment_prefix(op) && !is_segment_prefix(next) && !is_repeat_or_lock(next) && next != 0x9B) {
    decode_plain(o + 1, kSreg[(op >> 3) & 3], ins, &memory);
    if (memory && ins.exact && !nasm_iterated(o)) {
      ++ins.length;
      return;
    }
    reset(ins);
    ins.length = 1;
    put(ins.text, kSreg[(op >> 3) & 3]);  // an override the next instruction does not use
    return;
  }
  if (is_repeat_or_lock(op)) {
    if (!is_segment_prefix(next) && !is_repeat_or_lock(next) && next != 0x9B) {
      decode_plain(o + 1, {}, ins, &memory);
      bool fits = op == 0xF0 ? memory : is_string(next);
      if (fits && ins.exact && !nasm_iterated(o)) {
        bool compares = next == 0xA6 || next == 0xA7 || next == 0xAE || next == 0xAF;
        std::string_view prefix = op == 0xF0 ? "lock " : op == 0xF2 ? "repne " : compares ? "repe " : "rep ";
        std::size_t n = ins.text.n;
        std::memmove(ins.text.s + prefix.size(), ins.text.s, n + 1);
        std::memcpy(ins.text.s, prefix.data(), prefix.size());
        ins.text.n = n + prefix.size();
        ++ins.length;
        return;
      }
    }
    reset(ins);
    ins.length = 1;
    ins.text.add(op == 0xF0 ? "lock" : op == 0xF2 ? "repne" : "rep");
    return;
  }
  decode_plain(o, {}, ins, &memory);
  if (ins.length == 0) ins.length = 1;
}

unsigned nasm_length(std::uint32_t o) { return nasm_byte(o) == 0x9B ? 1 : instruction_length(o); }
