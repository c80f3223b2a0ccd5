#include "unweave/decode.h"
#include "unweave/opcodes.h"

namespace {

Operand stack_operand(FpuForm f, unsigned i) {
  switch (f) {
    case FpuForm::ST: return {OperandKind::ST, Width::NONE, 0, 0, 0, 0};
    case FpuForm::ST_I_OR_TOP:
      if (i == 0) return stack_operand(FpuForm::ST, 0);
      [[fallthrough]];
    case FpuForm::ST_I:
    case FpuForm::ST_I_NOT_1: return {OperandKind::ST_REG, Width::NONE, static_cast<std::uint8_t>(i), 0, 0, 0};
    case FpuForm::AX: return {OperandKind::REG, Width::WORD, 0, 0, 0, 0};
    default: return {};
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
    Operand x;
    decode_modrm(c, m, e.width, false, x);  // read whether shown or not: its bytes are the instruction's
    if (e.a == FpuForm::MEM) in.op[in.count++] = x;
  } else if (e.a != FpuForm::NONE && !(e.a == FpuForm::ST_I_NOT_1 && i == 1)) {
    in.op[in.count++] = stack_operand(e.a, i);
    in.op[0].width = e.width;
    if (e.b != FpuForm::NONE) in.op[in.count++] = stack_operand(e.b, i);
  }
  in.length = static_cast<std::uint8_t>(c.pos - start);
}
