#include "unweave/decode.h"

#include "unweave/opcodes.h"
#include "unweave/operand.h"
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

// Bytes the ModRM operand takes after the opcode: 1, or 2 or 3 with a displacement.
unsigned modrm_length(std::uint8_t m) {
  unsigned mod = m >> 6;
  if (mod == 1) return 2;
  if (mod == 2 || (mod == 0 && (m & 7) == 6)) return 3;
  return 1;
}

void unsigned_byte(Text& t, std::uint32_t o) { number_text(t, image_byte(o)); }
void signed_byte(Text& t, std::uint32_t o) {
  number_text(t, static_cast<std::uint16_t>(static_cast<std::int8_t>(image_byte(o))));
}
void short_target(Text& t, std::uint32_t o) {
  t.add('L').hex(static_cast<std::uint16_t>(o + 1 + static_cast<std::int8_t>(image_byte(o))));
}
std::string_view reg_name(unsigned r, bool wide) { return wide ? reg16_names[r & 7] : reg8_names[r & 7]; }

void assemble(Text& t, std::string_view mnemonic, const Text& a, const Text& b) {
  t.add('\t').add(mnemonic);
  if (a.empty()) return;
  t.add('\t').add(a);
  if (!b.empty()) t.add(',').add(b);
}

}  // namespace

unsigned instruction_length(std::uint32_t o) {
  std::uint8_t op = image_byte(o), m = image_byte(o + 1);
  unsigned n = opcode_attr[op] & OP_LENGTH;
  if (opcode_attr[op] & OP_MODRM) n += modrm_length(m) - 1;
  if (op == 0xF6 && reg_field(m) == 0) n += 1;
  if (op == 0xF7 && reg_field(m) == 0) n += 2;
  if (op == 0x9B && wait_joins(o)) n += instruction_length(o + 1);
  return n;
}

void modrm_text(std::uint32_t o, Text& t) {
  std::uint8_t op = image_byte(o), m = image_byte(o + 1);
  unsigned mod = m >> 6, rm = m & 7;
  if (mod == 3) {
    t.add(reg_name(rm, op == 0x8C || op == 0x8E || (op & 1)));
    return;
  }
  if (mod == 0) {
    if (rm == 6)
      direct_address_text(t, o + 2);
    else
      t.add(modrm_base_names[rm]);
    return;
  }
  int d = mod == 1 ? static_cast<std::int8_t>(image_byte(o + 2)) : static_cast<std::int16_t>(image_word(o + 2));
  if (d < 0) {
    t.add('-');
    d = -d;
  }
  if (d < 10)
    t.dec(static_cast<unsigned>(d));
  else
    t.add('0').hex(static_cast<unsigned>(d)).add('h');
  t.add(modrm_base_names[rm]);
}

void decode_instruction(std::uint32_t o, Text& t) {
  std::uint8_t op = image_byte(o), m = image_byte(o + 1);
  unsigned reg = reg_field(m);
  std::uint32_t imm = o + modrm_length(m) + 1;  // an immediate after the ModRM operand
  char low[4] = {'0', 'x', "0123456789abcdef"[op >> 4], "0123456789abcdef"[op & 15]};
  std::string_view mn;
  if (op < 0x90) {
    mn = std::string_view(low, 4);
  } else {
    mn = high_mnemonics[op - 0x90];
  }
  Text a, b;

  if (op < 0x40 && (op & 7) < 6) {
    mn = row_op_names[op >> 3];
    switch (op & 7) {
      case 0: modrm_text(o, a), b.add(reg8_names[reg]); break;
      case 1: modrm_text(o, a), b.add(reg16_names[reg]); break;
      case 2: a.add(reg8_names[reg]), modrm_text(o, b); break;
      case 3: a.add(reg16_names[reg]), modrm_text(o, b); break;
      case 4: a.add("AL"), unsigned_byte(b, o + 1); break;
      case 5: a.add("AX"), word_text(b, o + 1); break;
    }
  } else if (op < 0x40) {
    unsigned kind = op & 7, row = op >> 3;
    if (row >= 4) {  // 26, 2E, 36, 3E and 27, 2F, 37, 3F
      if (kind == 6)
        mn = "seg", a.add(sreg_names[row & 3]);
      else
        mn = decimal_adjust_names[row & 3];
    } else {
      mn = kind == 6 ? "push" : "pop";
      a.add(sreg_names[row & 3]);
    }
  } else if (op < 0x60) {
    mn = row_op_names[op >> 3];
    a.add(reg16_names[op & 7]);
  } else if (op >= 0x70 && op <= 0x7F) {
    mn = jcc_names[op & 15];
    short_target(a, o + 1);
  } else if (op >= 0x80 && op <= 0x83) {
    mn = imm_group_names[reg];
    modrm_text(o, a);
    if (op == 0x81)
      word_text(b, imm);
    else if (op == 0x83)
      signed_byte(b, imm);
    else
      unsigned_byte(b, imm);
  } else if (op >= 0x91 && op <= 0x97) {
    a.add("AX"), b.add(reg16_names[op & 7]);
  } else if (op >= 0xB0 && op <= 0xB7) {
    a.add(reg8_names[op & 7]), unsigned_byte(b, o + 1);
  } else if (op >= 0xB8 && op <= 0xBF) {
    a.add(reg16_names[op & 7]), word_text(b, o + 1);
  } else if (op >= 0xD0 && op <= 0xD3) {
    mn = shift_group_names[reg];
    modrm_text(o, a);
    b.add(op < 0xD2 ? "1" : "CL");
  } else if (op >= 0xD8 && op <= 0xDF) {
    return decode_esc(o, t, false);
  } else {
    switch (op) {
      case 0x60: mn = "pusha"; break;
      case 0x61: mn = "popa"; break;
      case 0x68: mn = "push", word_text(a, o + 1); break;
      case 0x6A: mn = "push", signed_byte(a, o + 1); break;
      case 0x84:
      case 0x85: mn = "test", modrm_text(o, a), b.add(reg_name(reg, op & 1)); break;
      case 0x86:
      case 0x87: mn = "xchg", a.add(reg_name(reg, op & 1)), modrm_text(o, b); break;
      case 0x88:
      case 0x89: mn = "mov", modrm_text(o, a), b.add(reg_name(reg, op & 1)); break;
      case 0x8A:
      case 0x8B: mn = "mov", a.add(reg_name(reg, op & 1)), modrm_text(o, b); break;
      case 0x8C: mn = "mov", modrm_text(o, a), b.add(sreg_names[reg]); break;
      case 0x8D: mn = "lea", a.add(reg16_names[reg]), modrm_text(o, b); break;
      case 0x8E: mn = "mov", a.add(sreg_names[reg]), modrm_text(o, b); break;
      case 0x8F:
        if (reg == 0) mn = "pop", modrm_text(o, a);
        break;
      case 0x9A: far_target_text(a, o + 1); break;
      case 0x9B:
        if (wait_joins(o)) return decode_esc(o + 1, t, true);
        break;
      case 0xA0: a.add("AL"), direct_address_text(b, o + 1); break;
      case 0xA1: a.add("AX"), direct_address_text(b, o + 1); break;
      case 0xA2: direct_address_text(a, o + 1), b.add("AL"); break;
      case 0xA3: direct_address_text(a, o + 1), b.add("AX"); break;
      case 0xA8: a.add("AL"), unsigned_byte(b, o + 1); break;
      case 0xA9: a.add("AX"), word_text(b, o + 1); break;
      case 0xC2:
      case 0xCA: word_text(a, o + 1); break;
      case 0xC4:
      case 0xC5: a.add(reg16_names[reg]), modrm_text(o, b); break;
      case 0xC6:
        if (reg == 0) modrm_text(o, a), unsigned_byte(b, imm);
        break;
      case 0xC7:
        if (reg == 0) modrm_text(o, a), word_text(b, imm);
        break;
      case 0xCC: a.add("3"); break;
      case 0xCD: unsigned_byte(a, o + 1); break;
      case 0xE0:
      case 0xE1:
      case 0xE2:
      case 0xE3:
      case 0xEB: short_target(a, o + 1); break;
      case 0xE4: a.add("AL"), unsigned_byte(b, o + 1); break;
      case 0xE5: a.add("AX"), unsigned_byte(b, o + 1); break;
      case 0xE6: unsigned_byte(a, o + 1), b.add("AL"); break;
      case 0xE7: unsigned_byte(a, o + 1), b.add("AX"); break;
      case 0xE8:
      case 0xE9: near_target_text(a, o + 1); break;
      case 0xEA: far_target_text(a, o + 1); break;
      case 0xEC: a.add("AL,DX"); break;
      case 0xED: a.add("AX,DX"); break;
      case 0xEE: a.add("DX,AL"); break;
      case 0xEF: a.add("DX,AX"); break;
      case 0xF6:
      case 0xF7:
        mn = f6_group_names[reg];
        modrm_text(o, a);
        if (reg == 0) {
          if (op == 0xF6)
            unsigned_byte(b, imm);
          else
            word_text(b, imm);
        }
        break;
      case 0xFE:
      case 0xFF:
        if (reg < 2)
          mn = reg == 0 ? "inc" : "dec";
        else if (op == 0xFF && reg <= 6)
          mn = ff_group_names[reg - 2];
        modrm_text(o, a);
        break;
      default: break;  // the mnemonic alone
    }
  }
  assemble(t, mn, a, b);
}
