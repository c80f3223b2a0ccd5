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

// Displacement bytes of the ModRM operand: 0, 1, or 2 (mod 2, or the direct address of mod 0 r/m 6).
unsigned displacement_bytes(std::uint8_t m) {
  unsigned mod = m >> 6;
  if (mod == 1) return 1;
  if (mod == 2 || (mod == 0 && (m & 7) == 6)) return 2;
  return 0;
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
  const OpcodeEntry& e = opcode_entry(op);
  unsigned n = e.attr & OP_LENGTH;
  if (e.attr & OP_MODRM) {
    n += displacement_bytes(m);
    if (e.group != GROUP_NONE && group_entry(e.group, reg_field(m)).adds_immediate) n += (op & 1) ? 2 : 1;
  }
  if (op == 0x9B && wait_joins(o)) n += instruction_length(o + 1);
  return n;
}

void decode_instruction(std::uint32_t o, Instruction& in) {
  Cursor c{o};
  std::uint8_t op = c.byte();
  const OpcodeEntry& e = opcode_entry(op);
  in.offset = o;
  in.opcode = op;
  in.wait = false;
  if (op >= 0xD8 && op <= 0xDF) {
    c.pos = o;
    return decode_esc(c, in);
  }
  if (op == 0x9B && wait_joins(o)) {
    in.wait = true;
    decode_esc(c, in);
    ++in.length;
    return;
  }

  in.mnemonic = e.mnemonic;
  in.count = e.a == Form::NONE ? 0 : e.b == Form::NONE ? 1 : 2;
  std::uint8_t m = 0;
  Operand modrm{};
  unsigned length = e.attr & OP_LENGTH;
  if (e.attr & OP_MODRM) {
    m = c.byte();
    Form f = e.a == Form::E || e.a == Form::EW || e.a == Form::EP ? e.a : e.b;
    bool wide = f == Form::EW || (op & 1);
    decode_modrm(c, m, modrm_width(f, op & 1), wide, modrm);
    length += displacement_bytes(m);
    if (e.group != GROUP_NONE) {
      const GroupEntry& g = group_entry(e.group, reg_field(m));
      in.mnemonic = g.mnemonic;
      if (g.shown < in.count) in.count = g.shown;
      if (g.adds_immediate) length += (op & 1) ? 2 : 1;
    }
  }
  in.length = static_cast<std::uint8_t>(length);
  if (in.count > 0) in.op[0] = read_form(e.a, op, m, modrm, c);
  if (in.count > 1) in.op[1] = read_form(e.b, op, m, modrm, c);
}

void instruction_text(std::uint32_t o, Text& t) {
  Instruction in;
  decode_instruction(o, in);
  instruction_text(in, t);
}
