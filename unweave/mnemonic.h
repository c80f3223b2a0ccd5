// The instructions the decoders name: one list, from which the enum and the
// listing's spelling of each name both come. The coprocessor names are
// spelled in their no-wait form; after a WAIT the listing drops the "n".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// X(enumerator, listing text)
#define UNWEAVE_MNEMONICS(X)                                                              \
  X(UNNAMED, "")  /* no mnemonic: the listing spells the opcode byte */                   \
  X(ADD, "add") X(OR, "or") X(ADC, "adc") X(SBB, "sbb")                                   \
  X(AND, "and") X(SUB, "sub") X(XOR, "xor") X(CMP, "cmp")                                 \
  X(INC, "inc") X(DEC, "dec") X(PUSH, "push") X(POP, "pop")                               \
  X(SEG, "seg") X(DAA, "daa") X(DAS, "das") X(AAA, "aaa") X(AAS, "aas")                   \
  X(PUSHA, "pusha") X(POPA, "popa")                                                       \
  X(JO, "jo") X(JNO, "jno") X(JB, "jb") X(JAE, "jae") X(JE, "je") X(JNE, "jne")           \
  X(JBE, "jbe") X(JA, "ja") X(JS, "js") X(JNS, "jns") X(JP, "jp") X(JNP, "jnp")           \
  X(JL, "jl") X(JGE, "jge") X(JLE, "jle") X(JG, "jg")                                     \
  X(TEST, "test") X(XCHG, "xchg") X(MOV, "mov") X(LEA, "lea")                             \
  X(ROL, "rol") X(ROR, "ror") X(RCL, "rcl") X(RCR, "rcr") X(SHL, "shl") X(SHR, "shr")     \
  X(SHIFT6, "?6") X(SAR, "sar")                                                           \
  X(TEST1, "F6|7?") X(NOT, "not") X(NEG, "neg") X(MUL, "mul") X(IMUL, "imul")             \
  X(DIV, "div") X(IDIV, "idiv")                                                           \
  X(CALL, "call") X(CALLF, "callf") X(JMP, "jmp") X(JMPF, "jmpf")                         \
  X(NOP, "nop") X(CBW, "cbw") X(CWD, "cwd") X(WAIT, "wait")                               \
  X(PUSHF, "pushf") X(POPF, "popf") X(SAHF, "sahf") X(LAHF, "lahf")                       \
  X(MOVSB, "movsb") X(MOVSW, "movsw") X(CMPSB, "cmpsb") X(CMPSW, "cmpsw")                 \
  X(STOSB, "stosb") X(STOSW, "stosw") X(LODSB, "lodsb") X(LODSW, "lodsw")                 \
  X(SCASB, "scasb") X(SCASW, "scasw")                                                     \
  X(RET, "ret") X(LES, "les") X(LDS, "lds") X(RETF, "retf") X(INT, "int")                 \
  X(INTO, "into") X(IRET, "iret") X(AAM, "aam") X(AAD, "aad") X(XLAT, "xlat")             \
  X(LOOPNE, "loopne") X(LOOPE, "loope") X(LOOP, "loop") X(JCXZ, "jcxz")                   \
  X(IN, "in") X(OUT, "out") X(CALLN, "calln") X(JMP_SHORT, "jmp short")                   \
  X(LOCK, "lock") X(REPNE, "repne") X(REP, "rep") X(HLT, "hlt") X(CMC, "cmc")             \
  X(CLC, "clc") X(STC, "stc") X(CLI, "cli") X(STI, "sti") X(CLD, "cld") X(STD, "std")     \
  X(FADD, "fnadd") X(FMUL, "fnmul") X(FCOM, "fncom") X(FCOMP, "fncomp")                   \
  X(FSUB, "fnsub") X(FSUBR, "fnsubr") X(FDIV, "fndiv") X(FDIVR, "fndivr")                 \
  X(FADDP, "fnaddp") X(FMULP, "fnmulp") X(FCOMPP, "fncompp") X(FSUBRP, "fnsubrp")         \
  X(FSUBP, "fnsubp") X(FDIVRP, "fndivrp") X(FDIVP, "fndivp")                              \
  X(FLD, "fnld") X(FST, "fnst") X(FSTP, "fnstp") X(FXCH, "fnxch") X(FNOP, "fnnop")        \
  X(FLDENV, "fnldenv") X(FLDCW, "fnldcw") X(FSTENV, "fnstenv") X(FSTCW, "fnstcw")         \
  X(FCHS, "fnchs") X(FABS, "fnabs") X(FTST, "fntst") X(FXAM, "fnxam")                     \
  X(FLD1, "fnld1") X(FLDL2T, "fnldl2t") X(FLDL2E, "fnldl2e") X(FLDPI, "fnldpi")           \
  X(FLDLG2, "fnldlg2") X(FLDLN2, "fnldln2") X(FLDZ, "fnldz")                              \
  X(F2XM1, "fn2xm1") X(FYL2X, "fnyl2x") X(FPTAN, "fnptan") X(FPATAN, "fnpatan")           \
  X(FXTRACT, "fnxtract") X(FPREM1, "fnprem1") X(FDECSTP, "fndecstp")                      \
  X(FINCSTP, "fnincstp") X(FPREM, "fnprem") X(FYL2XP1, "fnyl2xp1") X(FSQRT, "fnsqrt")     \
  X(FSINCOS, "fnsincos") X(FRNDINT, "fnrndint") X(FSCALE, "fnscale") X(FSIN, "fnsin")     \
  X(FCOS, "fncos")                                                                        \
  X(FENI, "fneni") X(FDISI, "fndisi") X(FCLEX, "fnclex") X(FINIT, "fninit")               \
  X(FRSTOR, "fnrstor") X(FSAVE, "fnsave") X(FSTSW, "fnstsw") X(FFREE, "fnfree")           \
  X(FILD, "fnild") X(FIST, "fnist") X(FISTP, "fnistp") X(FBLD, "fnbld") X(FBSTP, "fnbst") \
  X(RESERVED, "reserved")

// Values follow list position: UNNAMED is 0, ADD 1, OR 2, so a value-initialized Mnemonic means
// "no mnemonic". Each value doubles as an index into kMnemonicText and into the NASM name table,
// which is built to the same size. A new entry therefore goes into the list, before RESERVED, and
// both the enum and the spellings pick it up; code that needs a particular instruction should use
// the enumerator, since an insertion renumbers everything after it.
enum class Mnemonic : std::uint8_t {
// Keeps the first argument and drops the text, so X(ADD, "add") becomes the enumerator ADD. The
// helper is undefined after use so that it does not leak into including files.
#define UNWEAVE_ENUMERATOR(name, text) name,
  UNWEAVE_MNEMONICS(UNWEAVE_ENUMERATOR)
#undef UNWEAVE_ENUMERATOR
};

// The array's length is deduced from the list, with every element made a string_view so that one
// element type can be deduced. The spellings carry rules for the NASM writer: none may exceed 16
// characters, as each is copied as one block, and a coprocessor name without an override there
// must start with "fn", because that writer emits "f" and copies from the third letter: "fnadd"
// becomes "fadd".
inline constexpr std::array kMnemonicText = {
#define UNWEAVE_TEXT(name, text) std::string_view(text),
    UNWEAVE_MNEMONICS(UNWEAVE_TEXT)
#undef UNWEAVE_TEXT
};
// Holds only while RESERVED is the last entry: its value is then the entry count minus one. An
// entry added after it makes the table longer than this sum and stops the build.
static_assert(kMnemonicText.size() == static_cast<std::size_t>(Mnemonic::RESERVED) + 1);
// A byte holds 0 to 255, hence at most 256 entries.
static_assert(kMnemonicText.size() <= 256, "a mnemonic fits its byte");
// Pins a spelling that differs from its enumerator: the listing has no final "p" here. Dropping
// the "n" would give "fbst", so the NASM name table overrides this entry with "fbstp". As FBSTP
// stands near the end of the list, the check also shows that values and texts still line up there.
static_assert(kMnemonicText[static_cast<std::size_t>(Mnemonic::FBSTP)] == "fnbst");

// The listing's spelling of m.
inline std::string_view mnemonic_text(Mnemonic m) { return kMnemonicText[static_cast<std::size_t>(m)]; }
