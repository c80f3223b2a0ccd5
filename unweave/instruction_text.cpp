// The listing's text of a decoded instruction (MASM-like): mnemonics in lower
// case, registers in upper case, no size words on 8086 memory operands, the
// coprocessor's operand size as "size ptr ", numbers in the number text, and
// fields with a fixup on them as symbols (operand.h).
//
// The text is written at a plain pointer into room the caller provides;
// names are copied as fixed 16-byte blocks (the room has that much slack)
// and the pointer moved by their length.
#include <cstring>

#include "unweave/decode.h"
#include "unweave/fixup.h"

namespace {

struct Name {
  char text[16];
  std::uint8_t length;
};

template <std::size_t N>
constexpr std::array<Name, N> padded(const std::array<std::string_view, N>& names) {
  std::array<Name, N> t{};
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t k = 0; k < names[i].size() && k < 16; ++k) t[i].text[k] = names[i][k];
    t[i].length = static_cast<std::uint8_t>(names[i].size());
  }
  return t;
}

constexpr auto kMnemonics = padded(kMnemonicText);
// The register texts by row: 8-bit, 16-bit and segment registers, the stack
// top, ST(i), and the STi of the D9 register forms.
constexpr std::array<std::array<Name, 8>, 6> kRegisters = {
    padded<8>({"AL", "CL", "DL", "BL", "AH", "CH", "DH", "BH"}),
    padded<8>({"AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI"}),
    padded<8>({"ES", "CS", "SS", "DS", "?4", "?5", "?6", "?7"}),
    padded<8>({"ST", "ST", "ST", "ST", "ST", "ST", "ST", "ST"}),
    padded<8>({"ST(0)", "ST(1)", "ST(2)", "ST(3)", "ST(4)", "ST(5)", "ST(6)", "ST(7)"}),
    padded<8>({"ST0", "ST1", "ST2", "ST3", "ST4", "ST5", "ST6", "ST7"}),
};
constexpr std::uint8_t NOT_A_REGISTER = 0xFF;
// By OperandKind: the first row of a register kind.
constexpr std::uint8_t kRegisterRow[] = {NOT_A_REGISTER, 0, 2, NOT_A_REGISTER, NOT_A_REGISTER, NOT_A_REGISTER,
                                         NOT_A_REGISTER, NOT_A_REGISTER, NOT_A_REGISTER, 3, 4};
static_assert(std::size(kRegisterRow) == static_cast<std::size_t>(OperandKind::ST_REG) + 1);
constexpr auto kBase = padded<8>({"[BX+SI]", "[BX+DI]", "[BP+SI]", "[BP+DI]", "[SI]", "[DI]", "[BP]", "[BX]"});
// By Width: the coprocessor's size words with " ptr "; the 8086 widths are not shown.
constexpr auto kSizeWord = padded<11>({"", "", "", "", "word ptr ", "long ptr ", "long64 ptr ", "float ptr ",
                                       "qword ptr ", "tempreal ptr ", ""});
static_assert(kSizeWord.size() == static_cast<std::size_t>(Width::BCD80) + 1);

constexpr bool fits_blocks() {
  for (std::string_view n : kMnemonicText)
    if (n.size() > 16) return false;
  return true;
}
static_assert(fits_blocks(), "every name is copied as one block");

char* put(char* p, const Name& n) {
  std::memcpy(p, n.text, sizeof n.text);
  return p + n.length;
}

char* put(char* p, const char* s, std::size_t n) {
  std::memcpy(p, s, n);
  return p + n;
}

constexpr char kUpper[] = "0123456789ABCDEF";

// "%X"
char* put_hex(char* p, unsigned v) {
  int digits = 1;
  while (digits < 8 && (v >> (4 * digits))) ++digits;
  for (int k = digits - 1; k >= 0; --k) *p++ = kUpper[(v >> (4 * k)) & 15];
  return p;
}

// The number text: "%d" below 10, else "0%Xh".
char* put_number(char* p, unsigned v) {
  if (v < 10) {
    *p++ = static_cast<char>('0' + v);
    return p;
  }
  *p++ = '0';
  p = put_hex(p, v);
  *p++ = 'h';
  return p;
}

char* put_text(char* p, const Text& t) { return put(p, t.s, t.n); }

char* put_mnemonic(const Instruction& in, char* p) {
  if (in.mnemonic == Mnemonic::UNNAMED) {
    // Opcodes without a name are spelled as bytes: "0x%02x" below 90h, "%02X" from there.
    unsigned op = in.opcode;
    if (op < 0x90) {
      *p++ = '0', *p++ = 'x';
      *p++ = "0123456789abcdef"[op >> 4], *p++ = "0123456789abcdef"[op & 15];
    } else {
      *p++ = kUpper[op >> 4], *p++ = kUpper[op & 15];
    }
    return p;
  }
  const Name& n = kMnemonics[static_cast<std::size_t>(in.mnemonic)];
  if (!in.wait) return put(p, n);
  *p = 'f';  // after a WAIT "fnadd" reads fadd
  std::memcpy(p + 1, n.text + 2, 14);
  return p + n.length - 1;
}

// "-2[BP]", "4[SI]", "0[BX]", "010h[BX+SI]", "-08000h[DI]"; the base alone without a displacement.
char* put_memory(const Operand& x, char* p) {
  if (x.disp_size != 0) {
    int d = static_cast<std::int16_t>(x.value);
    if (d < 0) {
      *p++ = '-';
      d = -d;
    }
    p = put_number(p, static_cast<unsigned>(d));
  }
  return put(p, kBase[x.reg & 7]);
}

// The operands whose text may be a symbol, made apart (with a Text of their
// own) so that the common forms above need no room on the stack.
[[gnu::noinline]] char* symbolic_operand(const Operand& x, char* p) {
  Text t;
  switch (x.kind) {
    case OperandKind::ADDRESS: direct_address_text(t, x.field); break;
    case OperandKind::IMM: word_text(t, x.field); break;
    case OperandKind::NEAR_TARGET: near_target_text(t, x.field); break;
    case OperandKind::SHORT_TARGET: short_target_text(t, x.value); break;
    case OperandKind::FAR_TARGET: far_target_text(t, x.field); break;
    default: break;
  }
  return put_text(p, t);
}

char* put_operand(const Instruction& in, const Operand& x, char* p) {
  // Registers by table: a word register is the row after the byte registers,
  // and the D9 register forms write STi, the others ST(i).
  unsigned row = kRegisterRow[static_cast<std::size_t>(x.kind)];
  if (row != NOT_A_REGISTER) {
    row += (x.kind == OperandKind::REG && x.width != Width::BYTE) + (x.kind == OperandKind::ST_REG && in.opcode == 0xD9);
    return put(p, kRegisters[row][x.reg & 7]);
  }
  switch (x.kind) {
    case OperandKind::MEMORY: return put_memory(x, p);
    case OperandKind::ADDRESS:
      if (!fix_find(x.field, current.segidx)) {  // the bare address
        *p++ = '[', *p++ = '0';
        p = put_hex(p, x.value);
        *p++ = 'h', *p++ = ']';
        return p;
      }
      return symbolic_operand(x, p);
    case OperandKind::IMM:
      if (x.width != Width::WORD || !fix_find(x.field, current.segidx)) return put_number(p, x.value);
      return symbolic_operand(x, p);
    case OperandKind::SHORT_TARGET:
      if (short_target_named(x.value)) return symbolic_operand(x, p);
      *p++ = 'L';
      return put_hex(p, x.value);
    case OperandKind::NEAR_TARGET:
    case OperandKind::FAR_TARGET: return symbolic_operand(x, p);
    default: return p;  // NONE; the registers are found above
  }
}

}  // namespace

// "\t" mnemonic; then, when the first operand has a text, "\t", the size word
// and " ptr " when there is one, the first operand, and "," with the second
// when that has a text too. Both operand texts are made even when not shown,
// since a symbolic text can mark a label for a segment still to be written.
char* instruction_text(const Instruction& in, char* p) {
  *p++ = '\t';
  p = put_mnemonic(in, p);
  if (in.count == 0) return p;
  char* mark = p;
  *p++ = '\t';
  p = put(p, kSizeWord[static_cast<std::size_t>(in.op[0].width)]);
  char* first = p;
  p = put_operand(in, in.op[0], p);
  if (p == first) {
    if (in.count > 1) {
      char unused[kInstructionRoom];
      put_operand(in, in.op[1], unused);
    }
    return mark;
  }
  if (in.count < 2) return p;
  char* comma = p;
  *p++ = ',';
  char* second = p;
  p = put_operand(in, in.op[1], p);
  return p == second ? comma : p;
}

void instruction_text(const Instruction& in, Text& t) {
  char line[kInstructionRoom];
  char* end = instruction_text(in, line);
  t.add(line, static_cast<std::size_t>(end - line));
}
