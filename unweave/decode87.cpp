#include "unweave/decode.h"
#include "unweave/opcodes.h"
#include "unweave/operand.h"

namespace {

void stack_reg(Text& t, unsigned i, bool parens) {
  t.add("ST");
  if (parens)
    t.add('(').dec(i).add(')');
  else
    t.dec(i);
}

}  // namespace

// Mnemonics are stored in their no-wait form ("fnadd"); after a WAIT the "n"
// goes: the first two characters are dropped and "f" written in front.
void decode_esc(std::uint32_t o, Text& t, bool wait) {
  std::uint8_t op = image_byte(o), m = image_byte(o + 1);
  unsigned reg = (m >> 3) & 7, mod = m >> 6, i = m & 7, format = (op >> 1) & 3;
  bool registers = mod == 3;
  std::string_view mn = "reserved";
  std::string_view size;
  Text a, b;

  if ((op & 1) == 0) {
    mn = fpu_arith_names[reg];
    if (registers) {
      if (op == 0xDE) mn = fpu_arith_pop_names[reg];
      if (m != 0xD9) {
        if (reg == 2 || reg == 3) {
          stack_reg(a, i, true);
        } else if (op == 0xD8) {
          a.add("ST"), stack_reg(b, i, true);
        } else {
          stack_reg(a, i, true), b.add("ST");
        }
      }
    } else {
      size = fpu_size_words[format];
      modrm_text(o, a);
    }
  } else if (!registers && (reg == 0 || reg == 2 || reg == 3)) {
    mn = reg == 0 ? "fnld" : reg == 2 ? "fnst" : "fnstp";
    size = fpu_size_words[format];
    modrm_text(o, a);
  } else if (op == 0xD9) {
    if (!registers) {
      if (reg >= 4) mn = fpu_d9_memory_names[reg - 4];
      modrm_text(o, a);  // reg 1 is a reserved encoding: "reserved" with its operand
    } else if (reg == 0 || reg == 1 || reg == 3) {
      mn = reg == 0 ? "fnld" : reg == 1 ? "fnxch" : "fnstp";
      stack_reg(a, i, false);
    } else if (reg == 2) {
      if (i == 0) mn = "fnnop";
    } else {
      mn = fpu_d9_register_names[m & 0x1F];
    }
  } else if (op == 0xDB) {
    if (registers) {
      if (m >= 0xE0 && m <= 0xE3) mn = fpu_db_control_names[m - 0xE0];
    } else if (reg == 5 || reg == 7) {
      mn = reg == 5 ? "fnld" : "fnstp";
      size = "tempreal";
      modrm_text(o, a);
    }
  } else if (op == 0xDD) {
    if (!registers) {
      mn = fpu_dd_memory_names[reg];
      modrm_text(o, a);
    } else if (reg < 4) {
      mn = fpu_dd_register_names[reg];
      if (i == 0)
        a.add("ST");
      else
        stack_reg(a, i, true);
    }
  } else {  // DF
    mn = fpu_df_names[reg];
    size = reg < 4 ? "long" : (reg == 5 || reg == 7) ? "long64" : "";
    if (registers) {
      mn = reg < 5 ? fpu_df_register_names[reg] : "reserved";
      if (reg == 4) {
        size = "long";  // fnstsw AX is shown with the size word of the register forms
        a.add("AX");
      } else {
        stack_reg(a, i, true);
      }
    } else {
      modrm_text(o, a);
    }
  }

  t.add('\t');
  if (wait)
    t.add('f').add(mn.substr(2));
  else
    t.add(mn);
  if (a.empty()) return;
  t.add('\t');
  if (!size.empty()) t.add(size).add(" ptr ");
  t.add(a);
  if (!b.empty()) t.add(',').add(b);
}
