// The listing's text of a decoded instruction (MASM-like): mnemonics in lower
// case, registers in upper case, no size words on 8086 memory operands, the
// coprocessor's operand size as "size ptr ", numbers in the number text, and
// fields with a fixup on them as symbols (operand.h).
#include "unweave/decode.h"

namespace {

constexpr std::string_view kReg16[8] = {"AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI"};
constexpr std::string_view kReg8[8] = {"AL", "CL", "DL", "BL", "AH", "CH", "DH", "BH"};
constexpr std::string_view kSreg[8] = {"ES", "CS", "SS", "DS", "?4", "?5", "?6", "?7"};
constexpr std::string_view kBase[8] = {"[BX+SI]", "[BX+DI]", "[BP+SI]", "[BP+DI]", "[SI]", "[DI]", "[BP]", "[BX]"};

// By Width: the coprocessor's size words; the 8086 widths are not shown.
constexpr std::string_view kSizeWord[] = {"", "", "", "", "word", "long", "long64", "float", "qword", "tempreal", ""};
static_assert(std::size(kSizeWord) == static_cast<std::size_t>(Width::BCD80) + 1);

void add_mnemonic(const Instruction& in, Text& t) {
  if (in.mnemonic == Mnemonic::UNNAMED) {
    // Opcodes without a name are spelled as bytes: "0x%02x" below 90h, "%02X" from there.
    unsigned op = in.opcode;
    if (op < 0x90)
      t.add("0x").add("0123456789abcdef"[op >> 4]).add("0123456789abcdef"[op & 15]);
    else
      t.add("0123456789ABCDEF"[op >> 4]).add("0123456789ABCDEF"[op & 15]);
    return;
  }
  std::string_view name = mnemonic_text(in.mnemonic);
  if (in.wait)
    t.add('f').add(name.substr(2));  // after a WAIT: "fnadd" reads fadd
  else
    t.add(name);
}

// "-2[BP]", "4[SI]", "0[BX]", "010h[BX+SI]", "-08000h[DI]"; the base alone without a displacement.
void add_memory(const Operand& x, Text& t) {
  if (x.disp_size != 0) {
    int d = static_cast<std::int16_t>(x.value);
    if (d < 0) {
      t.add('-');
      d = -d;
    }
    if (d < 10)
      t.dec(static_cast<unsigned>(d));
    else
      t.add('0').hex(static_cast<unsigned>(d)).add('h');
  }
  t.add(kBase[x.reg & 7]);
}

void add_operand(const Instruction& in, const Operand& x, Text& t) {
  switch (x.kind) {
    case OperandKind::NONE: break;
    case OperandKind::REG: t.add(x.width == Width::BYTE ? kReg8[x.reg & 7] : kReg16[x.reg & 7]); break;
    case OperandKind::SREG: t.add(kSreg[x.reg & 7]); break;
    case OperandKind::MEMORY: add_memory(x, t); break;
    case OperandKind::ADDRESS: direct_address_text(t, x.field); break;
    case OperandKind::IMM:
      if (x.width == Width::WORD)
        word_text(t, x.field);
      else
        number_text(t, x.value);
      break;
    case OperandKind::SHORT_TARGET: t.add('L').hex(x.value); break;
    case OperandKind::NEAR_TARGET: near_target_text(t, x.field); break;
    case OperandKind::FAR_TARGET: far_target_text(t, x.field); break;
    case OperandKind::ST: t.add("ST"); break;
    case OperandKind::ST_REG:
      // The D9 register forms write STi, the others ST(i).
      if (in.opcode == 0xD9)
        t.add("ST").dec(x.reg);
      else
        t.add("ST(").dec(x.reg).add(')');
      break;
  }
}

}  // namespace

// "\t" mnemonic; then, when the first operand has a text, "\t", the size word
// and " ptr " when there is one, the first operand, and "," with the second
// when that has a text too. Both operand texts are made even when not shown,
// since a symbolic text can mark a label for a segment still to be written.
void instruction_text(const Instruction& in, Text& t) {
  t.add('\t');
  add_mnemonic(in, t);
  if (in.count == 0) return;
  std::size_t mark = t.n;
  t.add('\t');
  std::string_view size = kSizeWord[static_cast<std::size_t>(in.op[0].width)];
  if (!size.empty()) t.add(size).add(" ptr ");
  std::size_t first = t.n;
  add_operand(in, in.op[0], t);
  if (t.n == first) {
    t.cut(mark);
    if (in.count > 1) {
      Text unused;
      add_operand(in, in.op[1], unused);
    }
    return;
  }
  if (in.count < 2) return;
  std::size_t comma = t.n;
  t.add(',');
  add_operand(in, in.op[1], t);
  if (t.n == comma + 1) t.cut(comma);
}
