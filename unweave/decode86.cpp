#include "unweave/decode.h"

#include "unweave/opcodes.h"
#include "unweave/vec.h"

namespace {

unsigned reg_field(std::uint8_t m) { return (m >> 3) & 7; }

// A WAIT at o joins the coprocessor instruction after it, unless a symbol
// names that instruction's first byte.
bool wait_joins(std::uint32_t o) {
  std::uint8_t next = image_byte(o + 1);
  return o + 1 < current.seg->datatop && next >= 0xD8 && next <= 0xDF &&
         !vec_test_bit(o + 1, current.seg->datalabel);
}

Operand reg_operand(unsigned r, bool wide) {
  return {OperandKind::REG, wide ? Width::WORD : Width::BYTE, static_cast<std::uint8_t>(r & 7), 0, 0, 0};
}

Operand imm_operand(std::uint16_t v, Width w, std::uint32_t field) { return {OperandKind::IMM, w, 0, 0, v, field}; }

// Reads the operand of form f; the cursor stands after the opcode and ModRM byte and their displacement.
Operand read_form(Form f, std::uint8_t op, std::uint8_t m, const Operand& modrm, Cursor& c) {
  bool w = op & 1;
  switch (f) {
    case Form::NONE: return {};
    case Form::E:
    case Form::EW:
    case Form::EP: return modrm;
    case Form::G: return reg_operand(reg_field(m), w);
    case Form::GW: return reg_operand(reg_field(m), true);
    case Form::S: return {OperandKind::SREG, Width::WORD, static_cast<std::uint8_t>(reg_field(m)), 0, 0, 0};
    case Form::SR: return {OperandKind::SREG, Width::WORD, static_cast<std::uint8_t>((op >> 3) & 3), 0, 0, 0};
    case Form::ZB: return reg_operand(op, false);
    case Form::ZW: return reg_operand(op, true);
    case Form::AL: return reg_operand(0, false);
    case Form::AX: return reg_operand(0, true);
    case Form::CL: return reg_operand(1, false);
    case Form::DX: return reg_operand(2, true);
    case Form::IB: return imm_operand(c.byte(), Width::BYTE, c.pos - 1);
    case Form::IBS: {
      std::uint32_t at = c.pos;
      return imm_operand(static_cast<std::uint16_t>(static_cast<std::int8_t>(c.byte())), Width::BYTE, at);
    }
    case Form::IW: {
      std::uint32_t at = c.pos;
      return imm_operand(c.word(), Width::WORD, at);
    }
    case Form::I: return read_form(w ? Form::IW : Form::IB, op, m, modrm, c);
    case Form::REL8: {
      std::uint32_t at = c.pos;
      auto d = static_cast<std::int8_t>(c.byte());
      return {OperandKind::SHORT_TARGET, Width::NONE, 0, 0, static_cast<std::uint16_t>(at + 1 + d), at};
    }
    case Form::REL16: {
      std::uint32_t at = c.pos;
      return {OperandKind::NEAR_TARGET, Width::NONE, 0, 0, c.word(), at};
    }
    case Form::AP: {
      std::uint32_t at = c.pos;
      std::uint16_t offset = c.word();
      c.word();
      return {OperandKind::FAR_TARGET, Width::DWORD, 0, 0, offset, at};
    }
    case Form::O: {
      std::uint32_t at = c.pos;
      return {OperandKind::ADDRESS, w ? Width::WORD : Width::BYTE, 0, 0, c.word(), at};
    }
    case Form::ONE: return imm_operand(1, Width::BYTE, 0);
    case Form::THREE: return imm_operand(3, Width::BYTE, 0);
  }
  return {};
}

Width modrm_width(Form f, bool w) {
  if (f == Form::EP) return Width::DWORD;
  return f == Form::EW || w ? Width::WORD : Width::BYTE;
}

}  // namespace

void decode_modrm(Cursor& c, std::uint8_t m, Width width, bool wide_register, Operand& x) {
  unsigned mod = m >> 6, rm = m & 7;
  if (mod == 3) {
    x = reg_operand(rm, wide_register);
    return;
  }
  x = {OperandKind::MEMORY, width, static_cast<std::uint8_t>(rm), 0, 0, 0};
  if (mod == 0 && rm == 6) {
    x.kind = OperandKind::ADDRESS;
    x.field = c.pos;
    x.value = c.word();
  } else if (mod == 1) {
    x.disp_size = 1;
    x.value = static_cast<std::uint16_t>(static_cast<std::int8_t>(c.byte()));
  } else if (mod == 2) {
    x.disp_size = 2;
    x.value = c.word();
  }
}

unsigned instruction_length(std::uint32_t o) {
  Cursor c{o};
  std::uint8_t op = c.peek(), m = c.peek(1);
  unsigned n = plain_length(op, m);
  if (op == 0x9B && wait_joins(o)) n += instruction_length(o + 1);
  return n;
}

void decode_instruction(std::uint32_t o, Instruction& in) {
  Cursor c{o};
  std::uint8_t op = c.byte();
  if ((op >= 0xD8 && op <= 0xDF) || (op == 0x9B && wait_joins(o))) {
    in.offset = o;
    in.wait = op == 0x9B;
    c.pos = in.wait ? o + 1 : o;
    decode_esc(c, in);
    in.length = static_cast<std::uint8_t>(in.length + in.wait);
    return;
  }

  // Built here and stored once: the record is written only at the end, so
  // that its stores do not make the image be read again.
  const OpcodeEntry& e = opcode_entry(op);
  Instruction r;
  r.offset = o;
  r.opcode = op;
  r.wait = false;
  r.mnemonic = e.mnemonic;
  r.count = e.a == Form::NONE ? 0 : e.b == Form::NONE ? 1 : 2;
  std::uint8_t m = c.peek();
  r.length = static_cast<std::uint8_t>(plain_length(op, m));
  Operand modrm{};
  if (e.attr & OP_MODRM) {
    c.byte();
    Form f = e.a == Form::E || e.a == Form::EW || e.a == Form::EP ? e.a : e.b;
    bool wide = f == Form::EW || (op & 1);
    decode_modrm(c, m, modrm_width(f, op & 1), wide, modrm);
    if (e.group != GROUP_NONE) {
      const GroupEntry& g = group_entry(e.group, reg_field(m));
      r.mnemonic = g.mnemonic;
      if (g.shown < r.count) r.count = g.shown;
    }
  }
  if (r.count > 0) r.op[0] = read_form(e.a, op, m, modrm, c);
  if (r.count > 1) r.op[1] = read_form(e.b, op, m, modrm, c);
  in = r;
}

void instruction_text(std::uint32_t o, Text& t) {
  Instruction in;
  decode_instruction(o, in);
  instruction_text(in, t);
}
