/*
 * Holds the decoder's constant tables: an attribute word for each of the 256 opcodes, and the
 * mnemonic and operand names. The attribute table is computed at compile time from a rule for
 * 00-3F and a range list for the rest, and static assertions reject gaps or overlaps. The name
 * tables are plain arrays indexed by bit fields of the opcode or ModRM byte, some with a starting
 * offset that the caller has to subtract. None of them checks its index.
 */
#include "unweave/opcodes.h"

namespace {

// Base lengths and ModRM flags by opcode ranges; every opcode is covered once.
struct Range {
  std::uint8_t first, last;
  // The length counts the opcode, the ModRM byte if there is one, and fixed immediates, but no
  // ModRM displacement: 81h is 1 + 1 + 2 = 4.
  bool modrm;
  std::uint8_t length;
};

constexpr Range kRanges[] = {
    {0x40, 0x67, false, 1}, {0x68, 0x68, false, 3}, {0x69, 0x69, false, 1}, {0x6A, 0x6A, false, 2},
    {0x6B, 0x6F, false, 1}, {0x70, 0x7F, false, 2}, {0x80, 0x80, true, 3},  {0x81, 0x81, true, 4},
    {0x82, 0x83, true, 3},  {0x84, 0x8F, true, 2},  {0x90, 0x99, false, 1}, {0x9A, 0x9A, false, 5},
    {0x9B, 0x9F, false, 1}, {0xA0, 0xA3, false, 3}, {0xA4, 0xA7, false, 1}, {0xA8, 0xA8, false, 2},
    {0xA9, 0xA9, false, 3}, {0xAA, 0xAF, false, 1}, {0xB0, 0xB7, false, 2}, {0xB8, 0xBF, false, 3},
    {0xC0, 0xC1, false, 1}, {0xC2, 0xC2, false, 3}, {0xC3, 0xC3, false, 1}, {0xC4, 0xC5, true, 2},
    {0xC6, 0xC6, true, 3},  {0xC7, 0xC7, true, 4},  {0xC8, 0xC9, false, 1}, {0xCA, 0xCA, false, 3},
    {0xCB, 0xCC, false, 1}, {0xCD, 0xCD, false, 2}, {0xCE, 0xCF, false, 1}, {0xD0, 0xD3, true, 2},
    {0xD4, 0xD5, false, 2}, {0xD6, 0xD7, false, 1}, {0xD8, 0xDF, true, 2},  {0xE0, 0xE7, false, 2},
    {0xE8, 0xE9, false, 3}, {0xEA, 0xEA, false, 5}, {0xEB, 0xEB, false, 2}, {0xEC, 0xF5, false, 1},
    {0xF6, 0xF7, true, 2},  {0xF8, 0xFD, false, 1}, {0xFE, 0xFF, true, 2},
};

// 00-3F repeat in rows of eight: ModRM forms, AL/AX immediates, one-byte ops.
constexpr std::uint8_t kRowLength[8] = {2, 2, 2, 2, 2, 3, 1, 1};

constexpr std::array<std::uint16_t, 256> build_attributes() {
  std::array<std::uint16_t, 256> t{};
  // For example, 05h is column 5: three bytes (opcode and a 16-bit immediate) without ModRM.
  for (int op = 0; op < 0x40; ++op) t[op] = kRowLength[op & 7] | ((op & 7) < 4 ? OP_MODRM : 0);
  for (const Range& r : kRanges)
    for (int op = r.first; op <= r.last; ++op) t[op] = r.length | (r.modrm ? OP_MODRM : 0);
  // The relative-jump flags are added last because the loops above assign whole words and would
  // erase them.
  for (int op = 0x70; op <= 0x7F; ++op) t[op] |= OP_REL8;
  for (int op = 0xE0; op <= 0xE3; ++op) t[op] |= OP_REL8;
  t[0xEB] |= OP_REL8;
  t[0xE8] |= OP_REL16;
  t[0xE9] |= OP_REL16;
  return t;
}

// A gap would leave an opcode with length 0, and an overlap would silently let the later range
// win.
constexpr bool covers_every_opcode() {
  int seen[256] = {};
  for (int op = 0; op < 0x40; ++op) ++seen[op];
  for (const Range& r : kRanges)
    for (int op = r.first; op <= r.last; ++op) ++seen[op];
  for (int n : seen)
    if (n != 1) return false;
  return true;
}
static_assert(covers_every_opcode(), "each opcode has exactly one base length");

}  // namespace

constexpr std::array<std::uint16_t, 256> kAttributes = build_attributes();
// F6h and F7h count no immediate, although their test form carries one; the decoder must add it
// after seeing the reg field.
static_assert((kAttributes[0xF7] & OP_LENGTH) == 2 && (kAttributes[0xF7] & OP_MODRM));
static_assert((kAttributes[0xC8] & OP_LENGTH) == 1 && !(kAttributes[0xC8] & OP_MODRM));
static_assert((kAttributes[0x9A] & OP_LENGTH) == 5 && (kAttributes[0xE9] & OP_REL16));
// The initializer is a constant, so the table is ready before any startup code runs.
const std::array<std::uint16_t, 256> opcode_attr = kAttributes;

const std::string_view reg16_names[8] = {"AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI"};
const std::string_view reg8_names[8] = {"AL", "CL", "DL", "BL", "AH", "CH", "DH", "BH"};
// Only four segment registers exist on the 8086; the other codes get visible placeholders, so all
// eight values of the field have a name.
const std::string_view sreg_names[8] = {"ES", "CS", "SS", "DS", "?4", "?5", "?6", "?7"};
// Indexed by the rm field. With mod 0, rm 6 means a bare 16-bit address instead of [BP], which the
// caller must test first.
const std::string_view modrm_base_names[8] = {"[BX+SI]", "[BX+DI]", "[BP+SI]", "[BP+DI]",
                                         "[SI]",    "[DI]",    "[BP]",    "[BX]"};
// Indexed by opcode / 8 for 00-3F (2Bh gives 5, sub), and the same division takes 40-5F to entries
// 8 to 11.
const std::string_view row_op_names[12] = {"add", "or", "adc", "sbb", "and", "sub",
                                      "xor", "cmp", "inc", "dec", "push", "pop"};
// For 27h, 2Fh, 37h and 3Fh, in that order.
const std::string_view decimal_adjust_names[4] = {"daa", "das", "aaa", "aas"};
// Indexed by the low four bits; each even entry is followed by its opposite condition.
const std::string_view jcc_names[16] = {"jo", "jno", "jb", "jae", "je", "jne", "jbe", "ja",
                                   "js", "jns", "jp", "jnp", "jl", "jge", "jle", "jg"};
const std::string_view imm_group_names[8] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
const std::string_view shift_group_names[8] = {"rol", "ror", "rcl", "rcr", "shl", "shr", "?6", "sar"};
const std::string_view f6_group_names[8] = {"test", "F6|7?", "not", "neg", "mul", "imul", "div", "idiv"};
// Starts at reg field 2, so FFh with reg 6 is entry 4, push; values 0 and 1 (inc, dec) and 7 have
// no entry.
const std::string_view ff_group_names[5] = {"call", "callf", "jmp", "jmpf", "push"};

// Indexed by opcode - 90h: E8h is entry 88, calln. Hex texts stand where the opcode alone gives no
// mnemonic, as for F7h, whose reg field decides. A dropped entry would still compile, shifting the
// later names and leaving the last one empty.
const std::string_view high_mnemonics[112] = {
    // 90-9F
    "nop", "xchg", "xchg", "xchg", "xchg", "xchg", "xchg", "xchg", "cbw", "cwd", "callf", "wait", "pushf", "popf",
    "sahf", "lahf",
    // A0-AF
    "mov", "mov", "mov", "mov", "movsb", "movsw", "cmpsb", "cmpsw", "test", "test", "stosb", "stosw", "lodsb",
    "lodsw", "scasb", "scasw",
    // B0-BF
    "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov", "mov",
    // C0-CF
    "C0", "C1", "ret", "ret", "les", "lds", "mov", "mov", "C8", "C9", "retf", "retf", "int", "int", "into", "iret",
    // D0-DF
    "D0", "D1", "D2", "D3", "aam", "aad", "D6", "xlat", "D8", "D9", "DA", "DB", "DC", "DD", "DE", "DF",
    // E0-EF
    "loopne", "loope", "loop", "jcxz", "in", "in", "out", "out", "calln", "jmp", "jmpf", "jmp short", "in", "in",
    "out", "out",
    // F0-FF
    "lock", "F1", "repne", "rep", "hlt", "cmc", "F6", "F7", "clc", "stc", "cli", "sti", "cld", "std", "FE", "FF",
};

const std::string_view fpu_arith_names[8] = {"fnadd", "fnmul", "fncom", "fncomp", "fnsub", "fnsubr", "fndiv", "fndivr"};
// For the register forms of DEh, where sub and subr, and div and divr, trade places compared with
// the table above.
const std::string_view fpu_arith_pop_names[8] = {"fnaddp",  "fnmulp", "fncomp",  "fncompp",
                                            "fnsubrp", "fnsubp", "fndivrp", "fndivp"};
// Memory operand sizes of D8h, DAh, DCh and DEh, found by (opcode >> 1) & 3.
const std::string_view fpu_size_words[4] = {"float", "long", "qword", "word"};
// For reg fields 4 to 7, so subtract 4.
const std::string_view fpu_d9_memory_names[4] = {"fnldenv", "fnldcw", "fnstenv", "fnstcw"};
// For ModRM bytes E0h to FFh, indexed by the low five bits: D9 E8 is entry 8, fnld1.
const std::string_view fpu_d9_register_names[32] = {
    "fnchs",  "fnabs",   "reserved", "reserved", "fntst",    "fnxam",    "reserved", "reserved",
    "fnld1",  "fnldl2t", "fnldl2e",  "fnldpi",   "fnldlg2",  "fnldln2",  "fnldz",    "reserved",
    "fn2xm1", "fnyl2x",  "fnptan",   "fnpatan",  "fnxtract", "fnprem1",  "fndecstp", "fnincstp",
    "fnprem", "fnyl2xp1", "fnsqrt",  "fnsincos", "fnrndint", "fnscale",  "fnsin",    "fncos",
};
const std::string_view fpu_db_control_names[4] = {"fneni", "fndisi", "fnclex", "fninit"};
const std::string_view fpu_dd_memory_names[8] = {"fnld",    "reserved", "fnst",   "fnstp",
                                            "fnrstor", "reserved", "fnsave", "fnstsw"};
const std::string_view fpu_dd_register_names[4] = {"fnfree", "fnxch", "fnst", "fnstp"};
// Entries 5 and 7 repeat the names of 0 and 3 because those forms differ only in operand size, 64
// bits against 16.
const std::string_view fpu_df_names[8] = {"fnild", "reserved", "fnist", "fnistp", "fnbld", "fnild", "fnbst", "fnistp"};
// Stops at reg field 4, so a larger value must be caught before the lookup.
const std::string_view fpu_df_register_names[5] = {"fnfree", "fnxch", "fnstp", "fnstp", "fnstsw"};
