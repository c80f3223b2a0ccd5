// The 8086 opcode attribute table and the name tables of the decoder.
#pragma once

#include <array>
#include <cstdint>

// Attribute word of an opcode byte.
constexpr std::uint16_t OP_LENGTH = 0x0007;  // base length: opcode, ModRM, immediates
constexpr std::uint16_t OP_MODRM = 0x0080;   // a ModRM byte follows the opcode
constexpr std::uint16_t OP_REL16 = 0x0200;   // a 16-bit relative target follows (E8, E9)
constexpr std::uint16_t OP_REL8 = 0x0400;    // an 8-bit relative target follows

extern const std::array<std::uint16_t, 256> opcode_attr;

extern const char* const reg16_names[8];
extern const char* const reg8_names[8];
extern const char* const sreg_names[8];
extern const char* const modrm_base_names[8];
extern const char* const row_op_names[12];
extern const char* const decimal_adjust_names[4];
extern const char* const jcc_names[16];
extern const char* const imm_group_names[8];
extern const char* const shift_group_names[8];
extern const char* const f6_group_names[8];
extern const char* const ff_group_names[5];  // reg field 2-6
extern const char* const high_mnemonics[112];  // opcodes 90h-FFh

// The 8087 tables.
extern const char* const fpu_arith_names[8];
extern const char* const fpu_arith_pop_names[8];
extern const char* const fpu_size_words[4];
extern const char* const fpu_d9_memory_names[4];    // reg 4-7
extern const char* const fpu_d9_register_names[32]; // m AND 1Fh for m E0h-FFh
extern const char* const fpu_db_control_names[4];   // DB E0-E3
extern const char* const fpu_dd_memory_names[8];
extern const char* const fpu_dd_register_names[4];
extern const char* const fpu_df_names[8];
extern const char* const fpu_df_register_names[5];
