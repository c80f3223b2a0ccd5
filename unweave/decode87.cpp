#include "unweave/decode.h"
#include "unweave/opcodes.h"

namespace {

// The register operand of form f for r/m field i, stored field by field.
void stack_operand(FpuForm f, unsigned i, Operand& x) {
  x.kind = OperandKind::ST_REG;
  x.width = Width::NONE;
  x.reg = static_cast<std::uint8_t>(i);
  x.disp_size = 0;
  x.value = 0;
  x.field = 0;
  if (f == FpuForm::ST || (f == FpuForm::ST_I_OR_TOP && i == 0)) {
    x.kind = OperandKind::ST;
    x.reg = 0;
  } else if (f == FpuForm::AX) {
    x.kind = OperandKind::REG;
    x.width = Width::WORD;
    x.reg = 0;
  }
}

}  // namespace

void decode_esc(Cursor& c, Instruction& in) {
  std::uint32_t start = c.pos;
  std::uint8_t op = c.byte(), m = c.byte();
  const FpuEntry& e = fpu_entry(op, m);
  unsigned i = m & 7;
  in.opcode = op;
  in.mnemonic = e.by_i ? e.by_i[i] : e.mnemonic;
  in.count = 0;
  if ((m >> 6) != 3) {
    decode_modrm(c, m, e.width, false, in.op[0]);  // read whether shown or not: its bytes are the instruction's
    if (e.a == FpuForm::MEM) in.count = 1;
  } else if (e.a != FpuForm::NONE && !(e.a == FpuForm::ST_I_NOT_1 && i == 1)) {
    stack_operand(e.a, i, in.op[0]);
    in.op[0].width = e.width;
    in.count = 1;
    if (e.b != FpuForm::NONE) {
      stack_operand(e.b, i, in.op[1]);
      in.count = 2;
    }
  }
  in.length = static_cast<std::uint8_t>(c.pos - start);
}
