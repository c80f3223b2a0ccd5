// The 8086 opcode attribute table and the name tables of the decoder.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Attribute word of an opcode byte.
constexpr std::uint16_t OP_LENGTH = 0x0007;  // base length: opcode, ModRM, immediates
constexpr std::uint16_t OP_MODRM = 0x0080;   // a ModRM byte follows the opcode
constexpr std::uint16_t OP_REL16 = 0x0200;   // a 16-bit relative target follows (E8, E9)
constexpr std::uint16_t OP_REL8 = 0x0400;    // an 8-bit relative target follows

extern const std::array<std::uint16_t, 256> opcode_attr;

extern const std::string_view reg16_names[8];
extern const std::string_view reg8_names[8];
extern const std::string_view sreg_names[8];
extern const std::string_view modrm_base_names[8];
extern const std::string_view row_op_names[12];
extern const std::string_view decimal_adjust_names[4];
extern const std::string_view jcc_names[16];
extern const std::string_view imm_group_names[8];
extern const std::string_view shift_group_names[8];
extern const std::string_view f6_group_names[8];
extern const std::string_view ff_group_names[5];  // reg field 2-6
extern const std::string_view high_mnemonics[112];  // opcodes 90h-FFh

// The 8087 tables.
extern const std::string_view fpu_arith_names[8];
extern const std::string_view fpu_arith_pop_names[8];
extern const std::string_view fpu_size_words[4];
extern const std::string_view fpu_d9_memory_names[4];    // reg 4-7
extern const std::string_view fpu_d9_register_names[32]; // m AND 1Fh for m E0h-FFh
extern const std::string_view fpu_db_control_names[4];   // DB E0-E3
extern const std::string_view fpu_dd_memory_names[8];
extern const std::string_view fpu_dd_register_names[4];
extern const std::string_view fpu_df_names[8];
extern const std::string_view fpu_df_register_names[5];
