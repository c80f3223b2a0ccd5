#include "unweave/nasm_insn.h"

#include <string_view>

namespace {

constexpr std::string_view kReg16[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
constexpr std::string_view kReg8[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
constexpr std::string_view kSreg[4] = {"es", "cs", "ss", "ds"};
constexpr std::string_view kBase[8] = {"bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx"};
constexpr std::string_view kAlu[8] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
constexpr std::string_view kShift[8] = {"rol", "ror", "rcl", "rcr", "shl", "shr", "", "sar"};
constexpr std::string_view kF6[8] = {"test", "", "not", "neg", "mul", "imul", "div", "idiv"};
constexpr std::string_view kJcc[16] = {"jo", "jno", "jb", "jae", "je", "jne", "jbe", "ja",
                                       "js", "jns", "jp", "jnp", "jl", "jge", "jle", "jg"};
constexpr std::string_view kLoop[4] = {"loopne", "loope", "loop", "jcxz"};
constexpr std::string_view kDecimal[4] = {"daa", "das", "aaa", "aas"};
// Opcodes 90h-AFh and F0h-FFh without operands ("" where the opcode has them).
constexpr std::string_view kPlain9x[16] = {"nop", "", "", "", "", "", "", "", "cbw", "cwd", "", "fwait",
                                           "pushf", "popf", "sahf", "lahf"};
constexpr std::string_view kString[16] = {"", "", "", "", "movsb", "movsw", "cmpsb", "cmpsw",
                                          "", "", "stosb", "stosw", "lodsb", "lodsw", "scasb", "scasw"};
constexpr std::string_view kPlainFx[16] = {"", "", "", "", "hlt", "cmc", "", "", "clc", "stc", "cli", "sti",
                                           "cld", "std", "", ""};

// The coprocessor, as NASM names it.
constexpr std::string_view kFArith[8] = {"fadd", "fmul", "fcom", "fcomp", "fsub", "fsubr", "fdiv", "fdivr"};
constexpr std::string_view kFIArith[8] = {"fiadd", "fimul", "ficom", "ficomp", "fisub", "fisubr", "fidiv", "fidivr"};
// DC and DE register forms: the operand order is reversed, so are the names.
constexpr std::string_view kFArithTo[8] = {"fadd", "fmul", "", "", "fsubr", "fsub", "fdivr", "fdiv"};
constexpr std::string_view kFArithPop[8] = {"faddp", "fmulp", "", "", "fsubrp", "fsubp", "fdivrp", "fdivp"};
constexpr std::string_view kFD9[32] = {
    "fchs",  "fabs",  "",       "",        "ftst",    "fxam",   "",        "",
    "fld1",  "fldl2t", "fldl2e", "fldpi",  "fldlg2",  "fldln2", "fldz",    "",
    "f2xm1", "fyl2x", "fptan",  "fpatan",  "fxtract", "fprem1", "fdecstp", "fincstp",
    "fprem", "fyl2xp1", "fsqrt", "fsincos", "frndint", "fscale", "fsin",   "fcos",
};
constexpr std::string_view kFDBControl[4] = {"fneni", "fndisi", "fnclex", "fninit"};

struct Decoder {
  std::uint32_t o;         // the opcode
  std::string_view seg;    // an override for the memory operand, or empty
  bool has_memory = false; // the instruction has a memory operand
  NasmInsn& ins;
  bool exact = true;

  std::uint8_t byte(std::uint32_t at) const { return nasm_byte(at); }
  std::uint16_t word(std::uint32_t at) const {
    return static_cast<std::uint16_t>(nasm_byte(at) | nasm_byte(at + 1) << 8);
  }

  void field(std::uint32_t at, NasmField kind) {
    if (ins.fields < 2) {
      ins.field_at[ins.fields] = at;
      ins.field_kind[ins.fields] = kind;
      ++ins.fields;
    }
  }
  // The fixup on a 16-bit field, written symbolically; true when there is one.
  bool symbolic(Text& t, std::uint32_t at, NasmField kind) {
    if (!nasm_has_fixup(at)) return false;
    field(at, kind);
    if (!nasm_fixup_operand(at, kind, t)) exact = false;
    return true;
  }
};

void number(Text& t, unsigned v) {
  if (v < 10)
    t.dec(v);
  else
    t.add("0x").hex(v);
}

void signed_number(Text& t, int v) {
  if (v < 0) {
    t.add('-');
    v = -v;
  }
  number(t, static_cast<unsigned>(v));
}

unsigned modrm_bytes(std::uint8_t m) {
  unsigned mod = m >> 6;
  if (mod == 1) return 2;
  if (mod == 2 || (mod == 0 && (m & 7) == 6)) return 3;
  return 1;
}

// A memory or register operand from the ModRM byte at `at`; `size` is the
// size word NASM needs when no other operand gives the size ("" for none).
void rm_operand(Decoder& d, Text& t, std::uint32_t at, bool wide, std::string_view size) {
  std::uint8_t m = d.byte(at);
  unsigned mod = m >> 6, rm = m & 7;
  if (mod == 3) {
    t.add(wide ? kReg16[rm] : kReg8[rm]);
    return;
  }
  d.has_memory = true;
  if (!size.empty()) t.add(size).add(' ');
  t.add('[');
  if (!d.seg.empty()) t.add(d.seg).add(':');
  if (mod == 0 && rm == 6) {
    if (!d.symbolic(t, at + 1, NasmField::DISP16)) number(t, d.word(at + 1));
    t.add(']');
    return;
  }
  if (mod == 0) {
    t.add(kBase[rm]).add(']');
    return;
  }
  if (mod == 1) {
    int v = static_cast<std::int8_t>(d.byte(at + 1));
    if (v == 0 && rm != 6) t.add("byte ");  // NASM would leave a zero displacement out
    t.add(kBase[rm]);
    if (v >= 0) t.add('+');
    signed_number(t, v);
    t.add(']');
    return;
  }
  Text sym;
  if (d.symbolic(sym, at + 1, NasmField::DISP16)) {
    t.add(kBase[rm]).add('+').add(sym).add(']');
    return;
  }
  int v = static_cast<std::int16_t>(d.word(at + 1));
  if (v >= -128 && v <= 127) t.add("word ");  // NASM would take a byte displacement
  t.add(kBase[rm]);
  if (v >= 0) t.add('+');
  signed_number(t, v);
  t.add(']');
}

// An immediate word; `strict` keeps NASM from a sign-extended byte form.
void imm16(Decoder& d, Text& t, std::uint32_t at, bool strict) {
  Text sym;
  if (d.symbolic(sym, at, NasmField::IMM16)) {
    t.add(sym);
    return;
  }
  if (strict) t.add("strict word ");
  number(t, d.word(at));
}

void imm8(Decoder& d, Text& t, std::uint32_t at) { number(t, d.byte(at)); }

void simm8(Decoder& d, Text& t, std::uint32_t at) {
  t.add("byte ");
  signed_number(t, static_cast<std::int8_t>(d.byte(at)));
}

// A near or short branch target: a label of this segment, or $$ + offset.
void target(Text& t, std::uint32_t to) {
  to &= 0xFFFF;
  if (!nasm_label_at(to, t)) t.add("$$+").add("0x").hex(to);
}

void two(Text& t, std::string_view mn, const Text& a, const Text& b) {
  t.add(mn);
  if (a.empty()) return;
  t.add(' ').add(a);
  if (!b.empty()) t.add(", ").add(b);
}

void st(Text& t, unsigned i) { t.add("st").dec(i); }

// D8-DF with the ModRM byte at o + 1.
void decode_esc(Decoder& d, std::uint8_t op) {
  std::uint32_t o = d.o;
  std::uint8_t m = d.byte(o + 1);
  unsigned reg = (m >> 3) & 7, i = m & 7;
  NasmInsn& ins = d.ins;
  ins.length = 1 + modrm_bytes(m);
  Text a, b;
  std::string_view mn;
  if ((m >> 6) != 3) {
    static constexpr std::string_view kMemSize[4] = {"dword", "dword", "qword", "word"};
    unsigned format = (op >> 1) & 3;
    std::string_view size;
    switch (op) {
      case 0xD8:
      case 0xDC: mn = kFArith[reg], size = kMemSize[format]; break;
      case 0xDA:
      case 0xDE: mn = kFIArith[reg], size = kMemSize[format]; break;
      case 0xD9: {
        static constexpr std::string_view kD9[8] = {"fld", "", "fst", "fstp", "fldenv", "fldcw", "fnstenv", "fnstcw"};
        mn = kD9[reg];
        if (reg < 4) size = "dword";
        break;
      }
      case 0xDB: {
        static constexpr std::string_view kDB[8] = {"fild", "", "fist", "fistp", "", "fld", "", "fstp"};
        mn = kDB[reg];
        size = reg < 4 ? "dword" : "tword";
        break;
      }
      case 0xDD: {
        static constexpr std::string_view kDD[8] = {"fld", "", "fst", "fstp", "frstor", "", "fnsave", "fnstsw"};
        mn = kDD[reg];
        if (reg < 4) size = "qword";
        break;
      }
      default: {  // DF
        static constexpr std::string_view kDF[8] = {"fild", "", "fist", "fistp", "fbld", "fild", "fbstp", "fistp"};
        static constexpr std::string_view kDFSize[8] = {"word", "", "word", "word", "tword", "qword", "tword", "qword"};
        mn = kDF[reg], size = kDFSize[reg];
        break;
      }
    }
    if (mn.empty()) return;
    rm_operand(d, a, o + 1, true, size);
    two(ins.text, mn, a, b);
    ins.exact = d.exact;
    return;
  }
  switch (op) {
    case 0xD8:
      mn = kFArith[reg];
      if (reg == 2 || reg == 3) {
        st(a, i);
      } else {
        st(a, 0), st(b, i);
      }
      break;
    case 0xD9:
      if (reg == 0) mn = "fld", st(a, i);
      else if (reg == 1) mn = "fxch", st(a, i);
      else if (m == 0xD0) mn = "fnop";
      else if (reg >= 4) mn = kFD9[m & 0x1F];
      break;
    case 0xDB:
      if (m >= 0xE0 && m <= 0xE3) mn = kFDBControl[m - 0xE0];
      break;
    case 0xDC:
      mn = kFArithTo[reg];
      st(a, i), st(b, 0);
      break;
    case 0xDD:
      if (reg == 0) mn = "ffree", st(a, i);
      else if (reg == 2) mn = "fst", st(a, i);
      else if (reg == 3) mn = "fstp", st(a, i);
      break;
    case 0xDE:
      if (m == 0xD9) mn = "fcompp";
      else mn = kFArithPop[reg], st(a, i), st(b, 0);
      break;
    case 0xDF:
      if (m == 0xE0) mn = "fnstsw", a.add("ax");
      break;
    default: break;  // DA: no register forms on the 8087
  }
  if (mn.empty()) return;
  two(ins.text, mn, a, b);
  ins.exact = d.exact;
}

void decode_at(Decoder& d) {
  std::uint32_t o = d.o;
  std::uint8_t op = d.byte(o), m = d.byte(o + 1);
  unsigned reg = (m >> 3) & 7, mod = m >> 6;
  NasmInsn& ins = d.ins;
  Text a, b;
  std::string_view mn;
  ins.length = 1;
  std::uint32_t after_rm = o + 1 + modrm_bytes(m);  // an immediate after the ModRM operand
  auto modrm = [&](unsigned extra) { ins.length = 1 + modrm_bytes(m) + extra; };

  if (op < 0x40 && (op & 7) < 4) {  // ALU r/m and register
    mn = kAlu[op >> 3];
    modrm(0);
    bool wide = op & 1;
    Text r;
    r.add(wide ? kReg16[reg] : kReg8[reg]);
    if (op & 2) {
      if (mod == 3) d.exact = false;  // NASM writes register pairs in the other direction
      a.add(r), rm_operand(d, b, o + 1, wide, "");
    } else {
      rm_operand(d, a, o + 1, wide, ""), b.add(r);
    }
  } else if (op < 0x40 && (op & 7) == 4) {
    mn = kAlu[op >> 3], ins.length = 2, a.add("al"), imm8(d, b, o + 1);
  } else if (op < 0x40 && (op & 7) == 5) {
    mn = kAlu[op >> 3], ins.length = 3, a.add("ax"), imm16(d, b, o + 1, true);
  } else if (op < 0x40) {
    unsigned row = op >> 3;
    if (row >= 4) {
      if ((op & 7) == 6) return;  // a segment override on its own
      mn = kDecimal[row & 3];
    } else {
      if (op == 0x0F) return;  // pop cs
      mn = (op & 7) == 6 ? "push" : "pop", a.add(kSreg[row & 3]);
    }
  } else if (op < 0x60) {
    static constexpr std::string_view kRow[4] = {"inc", "dec", "push", "pop"};
    mn = kRow[(op >> 3) & 3], a.add(kReg16[op & 7]);
  } else if (op >= 0x70 && op <= 0x7F) {
    mn = kJcc[op & 15], ins.length = 2;
    a.add("short ");
    target(a, o + 2 + static_cast<std::int8_t>(m));
  } else if (op >= 0x80 && op <= 0x83) {
    mn = kAlu[reg];
    bool wide = op & 1;
    if (op == 0x82) return;  // an alias of 80h that NASM never writes
    modrm(op == 0x81 ? 2 : 1);
    rm_operand(d, a, o + 1, wide, wide ? "word" : "byte");
    if (mod == 3 && (m & 7) == 0 && op != 0x83) d.exact = false;  // NASM takes the AL/AX form
    if (op == 0x81)
      imm16(d, b, after_rm, true);
    else if (op == 0x83)
      simm8(d, b, after_rm);
    else
      imm8(d, b, after_rm);
  } else if (op >= 0x91 && op <= 0x97) {
    mn = "xchg", a.add("ax"), b.add(kReg16[op & 7]);
  } else if (op >= 0xB0 && op <= 0xB7) {
    mn = "mov", ins.length = 2, a.add(kReg8[op & 7]), imm8(d, b, o + 1);
  } else if (op >= 0xB8 && op <= 0xBF) {
    mn = "mov", ins.length = 3, a.add(kReg16[op & 7]), imm16(d, b, o + 1, false);
  } else if (op >= 0xD0 && op <= 0xD3) {
    mn = kShift[reg];
    if (mn.empty()) return;
    modrm(0);
    rm_operand(d, a, o + 1, op & 1, op & 1 ? "word" : "byte");
    b.add(op < 0xD2 ? "1" : "cl");
  } else if (op >= 0xD8 && op <= 0xDF) {
    return decode_esc(d, op);
  } else if ((op >= 0x90 && op <= 0x9F && !kPlain9x[op - 0x90].empty())) {
    mn = kPlain9x[op - 0x90];
  } else if (op >= 0xA0 && op <= 0xAF && !kString[op - 0xA0].empty()) {
    mn = kString[op - 0xA0];
    if (!d.seg.empty()) {  // the override goes before a string instruction
      ins.text.add(d.seg).add(' ');
      d.has_memory = true;
    }
  } else if (op >= 0xF0 && !kPlainFx[op - 0xF0].empty()) {
    mn = kPlainFx[op - 0xF0];
  } else {
    switch (op) {
      case 0x60: mn = "pusha"; break;
      case 0x61: mn = "popa"; break;
      case 0x68: mn = "push", ins.length = 3, imm16(d, a, o + 1, true); break;
      case 0x6A: mn = "push", ins.length = 2, simm8(d, a, o + 1); break;
      case 0x84:
      case 0x85:
        mn = "test", modrm(0), rm_operand(d, a, o + 1, op & 1, ""), b.add(op & 1 ? kReg16[reg] : kReg8[reg]);
        break;
      case 0x86:
      case 0x87:
        mn = "xchg", modrm(0);
        if (op == 0x87 && mod == 3 && (reg == 0 || (m & 7) == 0)) d.exact = false;  // NASM takes 90h+r
        a.add(op & 1 ? kReg16[reg] : kReg8[reg]), rm_operand(d, b, o + 1, op & 1, "");
        break;
      case 0x88:
      case 0x89:
      case 0x8A:
      case 0x8B: {
        mn = "mov", modrm(0);
        bool wide = op & 1;
        Text r;
        r.add(wide ? kReg16[reg] : kReg8[reg]);
        bool direct = mod == 0 && (m & 7) == 6 && reg == 0;  // NASM takes A0h-A3h
        if ((op & 2) && mod == 3) d.exact = false;
        if (direct) d.exact = false;
        if (op & 2)
          a.add(r), rm_operand(d, b, o + 1, wide, "");
        else
          rm_operand(d, a, o + 1, wide, ""), b.add(r);
        break;
      }
      case 0x8C:
      case 0x8E:
        if (reg > 3 || (op == 0x8E && reg == 1)) return;
        mn = "mov", modrm(0);
        if (op == 0x8C)
          rm_operand(d, a, o + 1, true, ""), b.add(kSreg[reg]);
        else
          a.add(kSreg[reg]), rm_operand(d, b, o + 1, true, "");
        break;
      case 0x8D:
      case 0xC4:
      case 0xC5:
        if (mod == 3) return;
        mn = op == 0x8D ? "lea" : op == 0xC4 ? "les" : "lds";
        modrm(0);
        a.add(kReg16[reg]), rm_operand(d, b, o + 1, true, "");
        break;
      case 0x8F:
        if (reg != 0) return;
        mn = "pop", modrm(0);
        if (mod == 3) d.exact = false;  // NASM takes 58h+r
        rm_operand(d, a, o + 1, true, "word");
        break;
      case 0x9A:
      case 0xEA: {
        mn = op == 0x9A ? "call" : "jmp";
        ins.length = 5;
        Text sym;
        if (d.symbolic(sym, o + 1, NasmField::FAR)) {
          d.field(o + 3, NasmField::FAR);  // the segment word goes with the offset
          a.add("far ").add(sym);
        } else if (nasm_has_fixup(o + 3)) {
          d.field(o + 3, NasmField::FAR);
          d.exact = false;
          a.add("far ");
          number(a, d.word(o + 3));
          a.add(':');
          number(a, d.word(o + 1));
        } else {
          number(a, d.word(o + 3));
          a.add(':');
          number(a, d.word(o + 1));
        }
        break;
      }
      case 0xA0:
      case 0xA1:
      case 0xA2:
      case 0xA3: {
        mn = "mov", ins.length = 3;
        Text mem;
        d.has_memory = true;
        mem.add('[');
        if (!d.seg.empty()) mem.add(d.seg).add(':');
        if (!d.symbolic(mem, o + 1, NasmField::DISP16)) number(mem, d.word(o + 1));
        mem.add(']');
        Text r;
        r.add(op & 1 ? "ax" : "al");
        if (op < 0xA2)
          a.add(r), b.add(mem);
        else
          a.add(mem), b.add(r);
        break;
      }
      case 0xA8: mn = "test", ins.length = 2, a.add("al"), imm8(d, b, o + 1); break;
      case 0xA9: mn = "test", ins.length = 3, a.add("ax"), imm16(d, b, o + 1, false); break;
      case 0xC2:
      case 0xCA: mn = op == 0xC2 ? "ret" : "retf", ins.length = 3, imm16(d, a, o + 1, true); break;
      case 0xC3: mn = "ret"; break;
      case 0xCB: mn = "retf"; break;
      case 0xC6:
      case 0xC7:
        if (reg != 0) return;
        mn = "mov", modrm(op == 0xC6 ? 1 : 2);
        if (mod == 3) d.exact = false;  // NASM takes B0h/B8h+r
        rm_operand(d, a, o + 1, op & 1, op & 1 ? "word" : "byte");
        if (op == 0xC6)
          imm8(d, b, after_rm);
        else
          imm16(d, b, after_rm, false);
        break;
      case 0xCC: mn = "int3"; break;
      case 0xCD: mn = "int", ins.length = 2, imm8(d, a, o + 1); break;
      case 0xCE: mn = "into"; break;
      case 0xCF: mn = "iret"; break;
      case 0xD4:
      case 0xD5:
        mn = op == 0xD4 ? "aam" : "aad", ins.length = 2;
        if (m != 10) imm8(d, a, o + 1);
        break;
      case 0xD7: mn = "xlatb"; if (!d.seg.empty()) ins.text.add(d.seg).add(' '), d.has_memory = true; break;
      case 0xE0:
      case 0xE1:
      case 0xE2:
      case 0xE3: mn = kLoop[op - 0xE0], ins.length = 2, target(a, o + 2 + static_cast<std::int8_t>(m)); break;
      case 0xE4: mn = "in", ins.length = 2, a.add("al"), imm8(d, b, o + 1); break;
      case 0xE5: mn = "in", ins.length = 2, a.add("ax"), imm8(d, b, o + 1); break;
      case 0xE6: mn = "out", ins.length = 2, imm8(d, a, o + 1), b.add("al"); break;
      case 0xE7: mn = "out", ins.length = 2, imm8(d, a, o + 1), b.add("ax"); break;
      case 0xE8:
      case 0xE9: {
        mn = op == 0xE8 ? "call" : "jmp", ins.length = 3;
        a.add("near ");
        if (!d.symbolic(a, o + 1, NasmField::REL16)) target(a, o + 3 + d.word(o + 1));
        break;
      }
      case 0xEB: mn = "jmp", ins.length = 2, a.add("short "), target(a, o + 2 + static_cast<std::int8_t>(m)); break;
      case 0xEC: mn = "in", a.add("al"), b.add("dx"); break;
      case 0xED: mn = "in", a.add("ax"), b.add("dx"); break;
      case 0xEE: mn = "out", a.add("dx"), b.add("al"); break;
      case 0xEF: mn = "out", a.add("dx"), b.add("ax"); break;
      case 0xF6:
      case 0xF7: {
        mn = kF6[reg];
        if (mn.empty()) return;
        bool wide = op & 1;
        modrm(reg == 0 ? (wide ? 2 : 1) : 0);
        rm_operand(d, a, o + 1, wide, wide ? "word" : "byte");
        if (reg == 0) {
          if (mod == 3 && (m & 7) == 0) d.exact = false;  // NASM takes A8h/A9h
          if (wide)
            imm16(d, b, after_rm, false);
          else
            imm8(d, b, after_rm);
        }
        break;
      }
      case 0xFE:
      case 0xFF: {
        bool wide = op & 1;
        modrm(0);
        if (reg < 2) {
          mn = reg == 0 ? "inc" : "dec";
          if (wide && mod == 3) d.exact = false;  // NASM takes 40h/48h+r
          rm_operand(d, a, o + 1, wide, wide ? "word" : "byte");
        } else if (wide && reg <= 6) {
          if (mod == 3 && (reg == 3 || reg == 5 || reg == 6)) {
            mn = reg == 6 ? "push" : "";
            if (mn.empty()) return;
            d.exact = false;  // NASM takes 50h+r
          }
          static constexpr std::string_view kFF[5] = {"call", "call", "jmp", "jmp", "push"};
          mn = kFF[reg - 2];
          std::string_view size = reg == 3 || reg == 5 ? "far" : reg == 6 ? "word" : "";
          rm_operand(d, a, o + 1, true, size);
        } else {
          return;
        }
        break;
      }
      default: return;  // no instruction NASM can write
    }
  }
  two(ins.text, mn, a, b);
  ins.exact = d.exact;
}

bool is_segment_prefix(std::uint8_t b) { return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E; }
bool is_string(std::uint8_t b) { return (b >= 0xA4 && b <= 0xA7) || (b >= 0xAA && b <= 0xAF); }

}  // namespace

void nasm_decode(std::uint32_t o, NasmInsn& ins) {
  ins = NasmInsn{};
  std::uint8_t op = nasm_byte(o);
  if (is_segment_prefix(op) && !is_segment_prefix(nasm_byte(o + 1))) {
    Decoder d{o + 1, kSreg[(op >> 3) & 3], false, ins};
    decode_at(d);
    if (d.has_memory && ins.exact && !ins.text.empty()) {
      ++ins.length;
      return;
    }
    ins = NasmInsn{};
    ins.length = 1;
    ins.text.add(kSreg[(op >> 3) & 3]);  // an override the next instruction does not use
    return;
  }
  if (op == 0xF0 || op == 0xF2 || op == 0xF3) {
    std::uint8_t next = nasm_byte(o + 1);
    if (!is_segment_prefix(next) && next != 0xF0 && next != 0xF2 && next != 0xF3) {
      Decoder d{o + 1, {}, false, ins};
      decode_at(d);
      bool fits = op == 0xF0 ? d.has_memory : is_string(next);
      if (fits && ins.exact && !ins.text.empty()) {
        Text t;
        t.add(op == 0xF0 ? "lock " : op == 0xF2 ? "repne " : (next == 0xA6 || next == 0xA7 || next == 0xAE || next == 0xAF) ? "repe " : "rep ");
        t.add(ins.text);
        ins.text = t;
        ++ins.length;
        return;
      }
    }
    ins = NasmInsn{};
    ins.length = 1;
    ins.text.add(op == 0xF0 ? "lock" : op == 0xF2 ? "repne" : "rep");
    return;
  }
  Decoder d{o, {}, false, ins};
  decode_at(d);
  if (ins.length == 0) ins.length = 1;
}

unsigned nasm_length(std::uint32_t o) {
  NasmInsn ins;
  nasm_decode(o, ins);
  return ins.length;
}
