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

// Operands are stored field by field: a record built in one place and
// copied whole is read back before its stores have settled, which stalls.
void set(Operand& x, OperandKind kind, Width width, unsigned reg, std::uint16_t value, std::uint32_t field) {
  x.kind = kind;
  x.width = width;
  x.reg = static_cast<std::uint8_t>(reg);
  x.disp_size = 0;
  x.value = value;
  x.field = field;
}

// The forms that read no byte: registers named by a field of the opcode or
// the ModRM byte, fixed registers and the constants. Found by table, without
// a branch on the form, since operands of every form follow each other.
enum Source : std::uint8_t { FROM_REG_FIELD, FROM_OPCODE_LOW, FROM_OPCODE_ROW, FROM_TABLE };
struct FixedForm {
  OperandKind kind;   // NONE: not such a form
  Width width[2];     // by w
  Source source;      // where the register number comes from
  std::uint8_t reg;   // FROM_TABLE: the register number
  std::uint8_t value; // the constant of an immediate
};

constexpr std::size_t kForms = static_cast<std::size_t>(Form::THREE) + 1;
constexpr std::array<FixedForm, kForms> kFixedForms = [] {
  using K = OperandKind;
  using W = Width;
  std::array<FixedForm, kForms> t{};
  auto put = [&](Form f, FixedForm x) { t[static_cast<std::size_t>(f)] = x; };
  put(Form::G, {K::REG, {W::BYTE, W::WORD}, FROM_REG_FIELD, 0, 0});
  put(Form::GW, {K::REG, {W::WORD, W::WORD}, FROM_REG_FIELD, 0, 0});
  put(Form::S, {K::SREG, {W::WORD, W::WORD}, FROM_REG_FIELD, 0, 0});
  put(Form::SR, {K::SREG, {W::WORD, W::WORD}, FROM_OPCODE_ROW, 0, 0});
  put(Form::ZB, {K::REG, {W::BYTE, W::BYTE}, FROM_OPCODE_LOW, 0, 0});
  put(Form::ZW, {K::REG, {W::WORD, W::WORD}, FROM_OPCODE_LOW, 0, 0});
  put(Form::AL, {K::REG, {W::BYTE, W::BYTE}, FROM_TABLE, 0, 0});
  put(Form::AX, {K::REG, {W::WORD, W::WORD}, FROM_TABLE, 0, 0});
  put(Form::CL, {K::REG, {W::BYTE, W::BYTE}, FROM_TABLE, 1, 0});
  put(Form::DX, {K::REG, {W::WORD, W::WORD}, FROM_TABLE, 2, 0});
  put(Form::ONE, {K::IMM, {W::BYTE, W::BYTE}, FROM_TABLE, 0, 1});
  put(Form::THREE, {K::IMM, {W::BYTE, W::BYTE}, FROM_TABLE, 0, 3});
  return t;
}();

bool is_modrm_operand(Form f) { return f == Form::E || f == Form::EW || f == Form::EP; }

// Reads the operand of form f (not a ModRM operand) into x; the cursor
// stands after the opcode and ModRM byte and their displacement.
void read_form(Form f, std::uint8_t op, std::uint8_t m, Cursor& c, Operand& x) {
  bool w = op & 1;
  const FixedForm& fixed = kFixedForms[static_cast<std::size_t>(f)];
  if (fixed.kind != OperandKind::NONE) {
    const std::uint8_t number[4] = {static_cast<std::uint8_t>(reg_field(m)), static_cast<std::uint8_t>(op & 7),
                                    static_cast<std::uint8_t>((op >> 3) & 3), fixed.reg};
    return set(x, fixed.kind, fixed.width[w], number[fixed.source], fixed.value, 0);
  }
  std::uint32_t at = c.pos;
  switch (f) {
    case Form::IB: return set(x, OperandKind::IMM, Width::BYTE, 0, c.byte(), at);
    case Form::IBS:
      return set(x, OperandKind::IMM, Width::BYTE, 0, static_cast<std::uint16_t>(static_cast<std::int8_t>(c.byte())), at);
    case Form::IW: return set(x, OperandKind::IMM, Width::WORD, 0, c.word(), at);
    case Form::I:
      if (w) return set(x, OperandKind::IMM, Width::WORD, 0, c.word(), at);
      return set(x, OperandKind::IMM, Width::BYTE, 0, c.byte(), at);
    case Form::REL8: {
      auto d = static_cast<std::int8_t>(c.byte());
      return set(x, OperandKind::SHORT_TARGET, Width::NONE, 0, static_cast<std::uint16_t>(at + 1 + d), at);
    }
    case Form::REL16: return set(x, OperandKind::NEAR_TARGET, Width::NONE, 0, c.word(), at);
    case Form::AP: {
      std::uint16_t offset = c.word();
      c.word();
      return set(x, OperandKind::FAR_TARGET, Width::DWORD, 0, offset, at);
    }
    case Form::O: return set(x, OperandKind::ADDRESS, w ? Width::WORD : Width::BYTE, 0, c.word(), at);
    default: return set(x, OperandKind::NONE, Width::NONE, 0, 0, 0);  // the other forms are found elsewhere
  }
}

Width modrm_width(Form f, bool w) {
  if (f == Form::EP) return Width::DWORD;
  return f == Form::EW || w ? Width::WORD : Width::BYTE;
}

}  // namespace

void decode_modrm(Cursor& c, std::uint8_t m, Width width, bool wide_register, Operand& x) {
  unsigned mod = m >> 6, rm = m & 7;
  if (mod == 3) return set(x, OperandKind::REG, wide_register ? Width::WORD : Width::BYTE, rm, 0, 0);
  if (mod == 0 && rm == 6) {
    std::uint32_t at = c.pos;
    return set(x, OperandKind::ADDRESS, width, rm, c.word(), at);
  }
  set(x, OperandKind::MEMORY, width, rm, 0, 0);
  if (mod == 1) {
    x.disp_size = 1;
    x.value = static_cast<std::uint16_t>(static_cast<std::int8_t>(c.byte()));
  } else if (mod == 2) {
    x.disp_size = 2;
    x.value = c.word();
  }
}

unsigned instruction_length(std::uint32_t o) {
  std::uint8_t op = image_byte(o), m = image_byte(o + 1);
  unsigned n = plain_length(op, m);
  if (op == 0x9B && wait_joins(o)) n += instruction_length(o + 1);
  return n;
}

void decode_instruction(std::uint32_t o, Instruction& in) {
  Cursor c(o);
  std::uint8_t op = c.byte();
  in.offset = o;
  if ((op >= 0xD8 && op <= 0xDF) || (op == 0x9B && wait_joins(o))) {
    in.wait = op == 0x9B;
    c.pos = in.wait ? o + 1 : o;
    decode_esc(c, in);
    in.length = static_cast<std::uint8_t>(in.length + in.wait);
    return;
  }

  const OpcodeEntry& e = opcode_entry(op);
  std::uint8_t m = c.peek();
  unsigned count = e.a == Form::NONE ? 0 : e.b == Form::NONE ? 1 : 2;
  in.opcode = op;
  in.wait = false;
  in.mnemonic = e.mnemonic;
  in.length = static_cast<std::uint8_t>(plain_length(op, m));
  unsigned modrm_slot = 2;  // the operand that is the ModRM operand, 2 for none
  if (e.attr & OP_MODRM) {
    c.byte();
    modrm_slot = is_modrm_operand(e.a) ? 0 : 1;
    Form f = modrm_slot == 0 ? e.a : e.b;
    decode_modrm(c, m, modrm_width(f, op & 1), f == Form::EW || (op & 1), in.op[modrm_slot]);
    if (e.group != GROUP_NONE) {
      const GroupEntry& g = group_entry(e.group, reg_field(m));
      in.mnemonic = g.mnemonic;
      if (g.shown < count) count = g.shown;
    }
  }
  in.count = static_cast<std::uint8_t>(count);
  if (count > 0 && modrm_slot != 0) read_form(e.a, op, m, c, in.op[0]);
  if (count > 1 && modrm_slot != 1) read_form(e.b, op, m, c, in.op[1]);
}

void instruction_text(std::uint32_t o, Text& t) {
  Instruction in;
  decode_instruction(o, in);
  instruction_text(in, t);
}
