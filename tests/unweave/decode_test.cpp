// The 8086 and 8087 decoders on byte sequences, without fixups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_module.h"
#include "unweave/decode.h"
#include "unweave/listing.h"
#include "unweave/operand.h"

namespace {

using namespace omf;
using unweave_test::LoadedModule;

// A code segment holding `code`, with publics at the given offsets.
Module code_module(const Bytes& code, std::initializer_list<unsigned> publics = {}) {
  Module m;
  m.lnames({"_TEXT", "CODE"});
  // The first argument packs byte alignment (1) into the top three bits and public combination (2)
  // into the three bits from bit 2, giving 28h. The last two are indexes into the name list above,
  // counted from 1: segment _TEXT, class CODE.
  m.segdef(1 << 5 | 2 << 2, static_cast<unsigned>(code.size()), 1, 2);
  m.ledata(1, 0, code);
  // A public is named after its offset in decimal, so offset 4 gives P4. It belongs to segment 1
  // and to no group.
  for (unsigned p : publics) m.pubdef(0, 1, {{"P" + std::to_string(p), p}});
  return m;
}

struct Decoded {
  unsigned length;
  std::string text;
};

// Each instruction from offset 0: its length and text (without the leading tab).
std::vector<Decoded> decode_all(const Bytes& code, std::initializer_list<unsigned> publics = {}) {
  // The decoding calls below take only an offset and work on the module loaded here, so lm has to
  // live until the loop is done.
  LoadedModule lm(code_module(code, publics).bytes);
  classify_segment(1);
  std::vector<Decoded> out;
  // Walks as the lister does, each length giving the next offset. A length of 0 would never end
  // the loop. The last instruction may carry o beyond the size: for 90 8B 86 the lengths 1 and 4
  // take it to 5 with only 3 bytes of code.
  for (std::uint32_t o = 0; o < code.size();) {
    Text t;
    instruction_text(o, t);
    unsigned n = instruction_length(o);
    out.push_back({n, std::string(t.s + 1)});
    o += n;
  }
  return out;
}

struct Case {
  Bytes bytes;
  const char* text;  // the whole sequence's lines, joined by " | "
};

// With lengths, each text is followed by "#" and its byte count, so 1E 07 reads "push\tDS #1 |
// pop\tES #1". The coprocessor table leaves them out.
std::string joined(const std::vector<Decoded>& d, bool with_lengths) {
  std::string s;
  for (const auto& x : d) {
    if (!s.empty()) s += " | ";
    s += x.text;
    if (with_lengths) s += " #" + std::to_string(x.length);
  }
  return s;
}

TEST(Decode86, InstructionTexts) {
  // Numbers up to 9 print as they are; larger ones are hexadecimal with a leading 0 and a final h.
  // A sign-extended byte shows its full word, so 83 C0 FE adds 0FFFEh, while the byte form 80 C0
  // FE adds 0FEh. Displacements can print as negative: FE gives -2[BP]. An opcode the decoder
  // doesn't know takes one byte, and decoding goes on with the next: C0 E0 02 is "C0" and then a
  // loopne at 1, whose target is 1 + 2 + 2 = 5.
  const Case cases[] = {
      {b({0x26, 0x8B, 0x07}), "seg\tES #1 | mov\tAX,[BX] #2"},
      {b({0x83, 0xC0, 0xFE}), "add\tAX,0FFFEh #3"},
      {b({0x80, 0xC0, 0xFE}), "add\tAL,0FEh #3"},
      {b({0x04, 0x09}), "add\tAL,9 #2"},
      {b({0x05, 0x34, 0x12}), "add\tAX,01234h #3"},
      {b({0x8B, 0x46, 0xFE}), "mov\tAX,-2[BP] #3"},
      {b({0x8B, 0x86, 0x00, 0x01}), "mov\tAX,0100h[BP] #4"},
      {b({0x8B, 0x44, 0x04}), "mov\tAX,4[SI] #3"},
      {b({0x8B, 0x47, 0x00}), "mov\tAX,0[BX] #3"},
      {b({0x8B, 0x40, 0x10}), "mov\tAX,010h[BX+SI] #3"},
      {b({0x8B, 0x85, 0x00, 0x80}), "mov\tAX,-08000h[DI] #4"},
      {b({0x8B, 0x06, 0x34, 0x12}), "mov\tAX,[01234h] #4"},
      {b({0xA1, 0x00, 0x00}), "mov\tAX,[00h] #3"},
      {b({0xA2, 0x10, 0x00}), "mov\t[010h],AL #3"},
      {b({0x8C, 0xD8}), "mov\tAX,DS #2"},
      {b({0x8E, 0xC0}), "mov\tES,AX #2"},
      {b({0x8C, 0xE0}), "mov\tAX,?4 #2"},
      {b({0x88, 0xC4}), "mov\tAH,AL #2"},
      {b({0xF6, 0xC4, 0x01}), "test\tAH,1 #3"},
      {b({0xF6, 0xE4}), "mul\tAH #2"},
      {b({0xF7, 0x06, 0x34, 0x12, 0x78, 0x56}), "test\t[01234h],05678h #6"},
      {b({0xF7, 0xC8}), "F6|7?\tAX #2"},
      {b({0x0F}), "pop\tCS #1"},
      {b({0x1E, 0x07}), "push\tDS #1 | pop\tES #1"},
      {b({0x62}), "0x62 #1"},
      {b({0x6B, 0x0F}), "0x6b #1 | pop\tCS #1"},
      {b({0x27, 0x2F, 0x37, 0x3F}), "daa #1 | das #1 | aaa #1 | aas #1"},
      {b({0x40, 0x4F, 0x50, 0x5F}), "inc\tAX #1 | dec\tDI #1 | push\tAX #1 | pop\tDI #1"},
      {b({0x60, 0x61}), "pusha #1 | popa #1"},
      {b({0x68, 0x00, 0x01, 0x6A, 0xFF}), "push\t0100h #3 | push\t0FFFFh #2"},
      {b({0x90, 0x93, 0x98, 0x99}), "nop #1 | xchg\tAX,BX #1 | cbw #1 | cwd #1"},
      {b({0x86, 0xC3, 0x87, 0x0E, 0x00, 0x02}), "xchg\tAL,BL #2 | xchg\tCX,[0200h] #4"},
      {b({0x84, 0xD8, 0x85, 0xD8}), "test\tAL,BL #2 | test\tAX,BX #2"},
      {b({0x8D, 0x5E, 0x02}), "lea\tBX,2[BP] #3"},
      {b({0x8F, 0x06, 0x00, 0x01, 0x8F, 0xC8}), "pop\t[0100h] #4 | 0x8f #2"},
      {b({0xA4, 0xA5, 0xAE, 0xAF}), "movsb #1 | movsw #1 | scasb #1 | scasw #1"},
      {b({0xA8, 0x0A, 0xA9, 0x00, 0x10}), "test\tAL,0Ah #2 | test\tAX,01000h #3"},
      {b({0xB0, 0x41, 0xBF, 0x34, 0x12}), "mov\tAL,041h #2 | mov\tDI,01234h #3"},
      {b({0xC2, 0x04, 0x00, 0xC3, 0xCA, 0x06, 0x00, 0xCB}), "ret\t4 #3 | ret #1 | retf\t6 #3 | retf #1"},
      {b({0xC4, 0x1E, 0x00, 0x01, 0xC5, 0xC3, 0xC4, 0xC3}), "les\tBX,[0100h] #4 | lds\tAX,BX #2 | les\tAX,BL #2"},
      {b({0xC6, 0x06, 0x10, 0x00, 0x05}), "mov\t[010h],5 #5"},
      {b({0xC7, 0x46, 0x02, 0x34, 0x12}), "mov\t2[BP],01234h #5"},
      {b({0xC6, 0xC8, 0x05}), "mov #3"},
      {b({0xC0, 0xE0, 0x02}), "C0 #1 | loopne\tL5 #2"},
      {b({0xC8, 0x04, 0x00, 0x00}), "C8 #1 | add\tAL,0 #2 | add\t[BX+SI],AL #2"},
      {b({0xCC, 0xCD, 0x21, 0xCE, 0xCF}), "int\t3 #1 | int\t021h #2 | into #1 | iret #1"},
      {b({0xD0, 0xE0, 0xD1, 0xF8, 0xD2, 0xE8, 0xD3, 0xF0}), "shl\tAL,1 #2 | sar\tAX,1 #2 | shr\tAL,CL #2 | ?6\tAX,CL #2"},
      {b({0xD4, 0x0A, 0xD5, 0x0A, 0xD6, 0xD7}), "aam #2 | aad #2 | D6 #1 | xlat #1"},
      {b({0xE4, 0x60, 0xE5, 0x40, 0xE6, 0x20, 0xE7, 0x42}), "in\tAL,060h #2 | in\tAX,040h #2 | out\t020h,AL #2 | out\t042h,AX #2"},
      {b({0xEC, 0xED, 0xEE, 0xEF}), "in\tAL,DX #1 | in\tAX,DX #1 | out\tDX,AL #1 | out\tDX,AX #1"},
      {b({0xF0, 0xF2, 0xF3, 0xA4}), "lock #1 | repne #1 | rep #1 | movsb #1"},
      {b({0xF1, 0xF4, 0xF5, 0xF8, 0xFD}), "F1 #1 | hlt #1 | cmc #1 | clc #1 | std #1"},
      {b({0xFE, 0xC0, 0xFE, 0xCB, 0xFE, 0xD0}), "inc\tAL #2 | dec\tBL #2 | FE\tAL #2"},
      {b({0xFF, 0xD3, 0xFF, 0x1E, 0x00, 0x01, 0xFF, 0x27, 0xFF, 0x2F, 0xFF, 0x36, 0x00, 0x02, 0xFF, 0xF8}),
       "call\tBX #2 | callf\t[0100h] #4 | jmp\t[BX] #2 | jmpf\t[BX] #2 | push\t[0200h] #4 | FF\tAX #2"},
      {b({0x9B, 0x90}), "wait #1 | nop #1"},
      {b({0x00, 0xC0, 0x01, 0xC0, 0x02, 0xC0, 0x03, 0xC0}), "add\tAL,AL #2 | add\tAX,AX #2 | add\tAL,AL #2 | add\tAX,AX #2"},
      {b({0x28, 0x07, 0x31, 0x4F, 0x01, 0x3A, 0x26, 0x00, 0x01}), "sub\t[BX],AL #2 | xor\t1[BX],CX #3 | cmp\tAH,[0100h] #4"},
      {b({0x81, 0x3E, 0x00, 0x01, 0x34, 0x12}), "cmp\t[0100h],01234h #6"},
      {b({0x82, 0xC1, 0x07, 0x83, 0x6E, 0xFE, 0x01}), "add\tCL,7 #3 | sub\t-2[BP],1 #4"},
  };
  // The lengths are compared along with the texts, so a sequence that is split at the wrong byte
  // fails even where the words happen to agree.
  for (const Case& c : cases) EXPECT_EQ(joined(decode_all(c.bytes), true), c.text);
}

TEST(Decode86, BranchTargetsAreLabels) {
  // Ten NOPs, a jump to itself at 10, four NOPs, then branches from offset 16.
  Bytes code = Bytes(10, 0x90) + b({0xEB, 0xFE}) + Bytes(4, 0x90) +
               b({0x74, 0x02, 0xE8, 0x00, 0x00, 0xE9, 0xF0, 0xFF, 0xE2, 0xEE, 0xE3, 0x00});
  auto d = decode_all(code);
  // Entries 0 to 9 are the first NOPs, 10 the jump at 0Ah, 11 to 14 the other NOPs, and 15 to 19
  // the branches at 10h, 12h, 15h, 18h and 1Ah.
  ASSERT_EQ(d.size(), 20u);
  EXPECT_EQ(d[10].text, "jmp short\tLA");
  // A short displacement counts from the end of the instruction: 10h + 2 + 2 = 14h.
  EXPECT_EQ(d[15].text, "je\tL14");
  EXPECT_EQ(d[16].text, "calln\tL15");  // the next instruction
  EXPECT_EQ(d[17].text, "jmp\tL8");     // 15h + 3 - 10h
  // The displacement EE is -12h, so 18h + 2 - 12h = 8.
  EXPECT_EQ(d[18].text, "loop\tL8");
  // 1Ah + 2 + 0 = 1Ch, the offset just past the last byte; a target there still gets a label text.
  EXPECT_EQ(d[19].text, "jcxz\tL1C");
  // A jump back past the start wraps as a 16-bit offset.
  EXPECT_EQ(decode_all(b({0xEB, 0x80}))[0].text, "jmp short\tLFF82");
}

TEST(Decode86, ABranchToAPublicShowsItsName) {
  // The near call ends at 3 and its displacement is 1, so it reaches the public at 4.
  auto d = decode_all(b({0xE8, 0x01, 0x00, 0x90, 0xC3}), {4});
  EXPECT_EQ(d[0].text, "calln\tP4");
  // A far call holds its target offset outright, with nothing added for the instruction's length.
  // Offset 4 lies inside the call itself, and the public there still gives the name.
  d = decode_all(b({0x9A, 0x04, 0x00, 0x00, 0x00, 0xC3}), {4});
  EXPECT_EQ(d[0].text, "callf\tP4");
  d = decode_all(b({0xEA, 0x02, 0x00, 0x00, 0x00, 0xC3}), {4});
  EXPECT_EQ(d[0].text, "jmpf\tL2");  // only an exact hit names it
}

TEST(Decode86, TheLastInstructionReadsZerosPastTheData) {
  // 8B 86 asks for a two-byte displacement that the data doesn't have. It reads as 0, and the
  // length still counts the absent bytes: opcode, ModRM and two more make 4.
  auto d = decode_all(b({0x90, 0x8B, 0x86}));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].text, "mov\tAX,0[BP]");
  EXPECT_EQ(d[1].length, 4u);
  // The absent ModRM byte also reads as 0, which selects test with [BX+SI], and so does the word
  // immediate.
  EXPECT_EQ(decode_all(b({0xF7}))[0].text, "test\t[BX+SI],0");
}

TEST(Decode87, CoprocessorTexts) {
  // Without a WAIT in front, the names have the "fn" form. For arithmetic on memory the opcode
  // byte sets the operand size: D8 float, DA long, DC qword, DE word. With registers, DC and DE
  // put the numbered register first where D8 puts ST first, as in D8 C1 against DC C1. Encodings
  // with no instruction read "reserved", some with their operand still shown.
  const Case cases[] = {
      {b({0xD8, 0xC1}), "fnadd\tST,ST(1)"},
      {b({0xDC, 0xC1}), "fnadd\tST(1),ST"},
      {b({0xDE, 0xC1}), "fnaddp\tST(1),ST"},
      {b({0xD8, 0xD1}), "fncom\tST(1)"},
      {b({0xD8, 0xD9}), "fncomp"},
      {b({0xDE, 0xD9}), "fncompp"},
      {b({0xDE, 0xE9}), "fnsubp\tST(1),ST"},
      {b({0xDE, 0xE1}), "fnsubrp\tST(1),ST"},
      {b({0xDA, 0xF2}), "fndiv\tST(2),ST"},
      {b({0xD8, 0x06, 0x00, 0x01}), "fnadd\tfloat ptr [0100h]"},
      {b({0xDC, 0x4E, 0x08}), "fnmul\tqword ptr 8[BP]"},
      {b({0xDE, 0x3F}), "fndivr\tword ptr [BX]"},
      {b({0xDA, 0x1E, 0x00, 0x01}), "fncomp\tlong ptr [0100h]"},
      {b({0xD9, 0xC3}), "fnld\tST3"},
      {b({0xD9, 0xC9}), "fnxch\tST1"},
      {b({0xD9, 0xDA}), "fnstp\tST2"},
      {b({0xD9, 0xD0}), "fnnop"},
      {b({0xD9, 0xD1}), "reserved"},
      {b({0xD9, 0xE8}), "fnld1"},
      {b({0xD9, 0xFA}), "fnsqrt"},
      {b({0xD9, 0xE2}), "reserved"},
      {b({0xD9, 0x06, 0x00, 0x01}), "fnld\tfloat ptr [0100h]"},
      {b({0xD9, 0x2E, 0x00, 0x01}), "fnldcw\t[0100h]"},
      {b({0xD9, 0x0E, 0x00, 0x01}), "reserved\t[0100h]"},
      {b({0xDB, 0x2E, 0x00, 0x00}), "fnld\ttempreal ptr [00h]"},
      {b({0xDB, 0x3E, 0x00, 0x00}), "fnstp\ttempreal ptr [00h]"},
      {b({0xDB, 0x16, 0x00, 0x00}), "fnst\tlong ptr [00h]"},
      {b({0xDB, 0x0E, 0x00, 0x00}), "reserved"},
      {b({0xDB, 0xE3}), "fninit"},
      {b({0xDB, 0xE4}), "reserved"},
      {b({0xDD, 0x06, 0x00, 0x00}), "fnld\tqword ptr [00h]"},
      {b({0xDD, 0x3E, 0x00, 0x00}), "fnstsw\t[00h]"},
      {b({0xDD, 0x0E, 0x00, 0x00}), "reserved\t[00h]"},
      {b({0xDD, 0xD9}), "fnstp\tST(1)"},
      {b({0xDD, 0xD8}), "fnstp\tST"},
      {b({0xDD, 0xC2}), "fnfree\tST(2)"},
      {b({0xDD, 0xE0}), "reserved"},
      {b({0xDF, 0x2E, 0x00, 0x00}), "fnild\tlong64 ptr [00h]"},
      {b({0xDF, 0x06, 0x00, 0x00}), "fnld\tword ptr [00h]"},
      {b({0xDF, 0x26, 0x00, 0x00}), "fnbld\t[00h]"},
      {b({0xDF, 0x0E, 0x00, 0x00}), "reserved\tlong ptr [00h]"},
      {b({0xDF, 0xE0}), "fnstsw\tlong ptr AX"},
      {b({0xDF, 0xC1}), "fnfree\tlong ptr ST(1)"},
      {b({0xDF, 0xE9}), "reserved\tlong64 ptr ST(1)"},
  };
  // Several cases share the text "reserved", so a failure also names the first opcode byte. The
  // cast makes it print as a number and not as a character.
  for (const Case& c : cases) EXPECT_EQ(joined(decode_all(c.bytes), false), c.text) << std::hex << int(c.bytes[0]);
}

TEST(Decode87, AWaitJoinsTheNextInstructionUnlessASymbolIsOnIt) {
  auto d = decode_all(b({0x9B, 0xD9, 0x06, 0x34, 0x12}));
  ASSERT_EQ(d.size(), 1u);
  // The WAIT byte is counted in: 1 + 4 = 5. The joined name loses its "n", fnld becoming fld.
  EXPECT_EQ(d[0].length, 5u);
  EXPECT_EQ(d[0].text, "fld\tfloat ptr [01234h]");
  // A public at 1 stands on the D9 byte. Joining would leave no line of its own for the name to
  // stand before, so the WAIT is kept as a separate instruction and fnld keeps its "n".
  d = decode_all(b({0x9B, 0xD9, 0x06, 0x34, 0x12}), {1});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].text, "wait");
  EXPECT_EQ(d[0].length, 1u);
  EXPECT_EQ(d[1].text, "fnld\tfloat ptr [01234h]");
  // A joined name reads as if its first two letters were replaced by "f", which also turns
  // "reserved" into "fserved". The last WAIT has nothing after it to join and stands alone.
  EXPECT_EQ(joined(decode_all(b({0x9B, 0xDB, 0xE3, 0x9B, 0xD9, 0xD1, 0x9B})), false), "finit | fserved | wait");
}

// The record a formatter works from: kinds, widths, values and the
// positions of the fields a fixup may lie on, for the instruction at 0.
struct RecordCase {
  Bytes bytes;
  unsigned length;
  Mnemonic mnemonic;
  bool wait;
  std::vector<Operand> operands;  // kind, width, reg, disp_size, value, field
};

TEST(DecodeRecord, FieldsOfTheRecord) {
  using K = OperandKind;
  using W = Width;
  // In the operand lists a field of 0 means that its position isn't checked. For C7 06 10 00 34 12
  // the address word lies at 2 and the immediate at 4. A byte immediate that is sign-extended
  // keeps the width BYTE but holds the extended value, FE becoming 0xFFFE. Branch targets hold the
  // offset reached: 75 FE at 0 gives 0 + 2 - 2 = 0. C6 4E 02 05 has a nonzero reg field in its
  // ModRM byte, so it yields no operands, yet its length still covers displacement and immediate.
  const RecordCase cases[] = {
      {b({0x8B, 0x46, 0xFE}), 3, Mnemonic::MOV, false, {{K::REG, W::WORD, 0, 0, 0, 0}, {K::MEMORY, W::WORD, 6, 1, 0xFFFE, 0}}},
      {b({0x88, 0x87, 0x34, 0x12}), 4, Mnemonic::MOV, false, {{K::MEMORY, W::BYTE, 7, 2, 0x1234, 0}, {K::REG, W::BYTE, 0, 0, 0, 0}}},
      {b({0xA1, 0x34, 0x12}), 3, Mnemonic::MOV, false, {{K::REG, W::WORD, 0, 0, 0, 0}, {K::ADDRESS, W::WORD, 0, 0, 0x1234, 1}}},
      {b({0xC7, 0x06, 0x10, 0x00, 0x34, 0x12}), 6, Mnemonic::MOV, false,
       {{K::ADDRESS, W::WORD, 6, 0, 0x10, 2}, {K::IMM, W::WORD, 0, 0, 0x1234, 4}}},
      {b({0x83, 0xC3, 0xFE}), 3, Mnemonic::ADD, false, {{K::REG, W::WORD, 3, 0, 0, 0}, {K::IMM, W::BYTE, 0, 0, 0xFFFE, 2}}},
      {b({0xF6, 0xC4, 0x01}), 3, Mnemonic::TEST, false, {{K::REG, W::BYTE, 4, 0, 0, 0}, {K::IMM, W::BYTE, 0, 0, 1, 2}}},
      {b({0xC6, 0x4E, 0x02, 0x05}), 4, Mnemonic::MOV, false, {}},
      {b({0xD1, 0xE0}), 2, Mnemonic::SHL, false, {{K::REG, W::WORD, 0, 0, 0, 0}, {K::IMM, W::BYTE, 0, 0, 1, 0}}},
      {b({0xC4, 0x1E, 0x00, 0x01}), 4, Mnemonic::LES, false, {{K::REG, W::WORD, 3, 0, 0, 0}, {K::ADDRESS, W::DWORD, 6, 0, 0x100, 2}}},
      {b({0x8E, 0xD8}), 2, Mnemonic::MOV, false, {{K::SREG, W::WORD, 3, 0, 0, 0}, {K::REG, W::WORD, 0, 0, 0, 0}}},
      {b({0x75, 0xFE}), 2, Mnemonic::JNE, false, {{K::SHORT_TARGET, W::NONE, 0, 0, 0, 1}}},
      {b({0xE8, 0x10, 0x00}), 3, Mnemonic::CALLN, false, {{K::NEAR_TARGET, W::NONE, 0, 0, 0x10, 1}}},
      {b({0x9A, 0x04, 0x00, 0x00, 0x00}), 5, Mnemonic::CALLF, false, {{K::FAR_TARGET, W::DWORD, 0, 0, 4, 1}}},
      {b({0x62}), 1, Mnemonic::UNNAMED, false, {}},
      {b({0x9B, 0xD9, 0x06, 0x34, 0x12}), 5, Mnemonic::FLD, true, {{K::ADDRESS, W::REAL32, 6, 0, 0x1234, 3}}},
      {b({0xDF, 0x2E, 0x00, 0x00}), 4, Mnemonic::FILD, false, {{K::ADDRESS, W::INT64, 6, 0, 0, 2}}},
      {b({0xDB, 0x6F, 0x04}), 3, Mnemonic::FLD, false, {{K::MEMORY, W::REAL80, 7, 1, 4, 0}}},
      {b({0xDC, 0xC1}), 2, Mnemonic::FADD, false, {{K::ST_REG, W::NONE, 1, 0, 0, 0}, {K::ST, W::NONE, 0, 0, 0, 0}}},
      {b({0xDD, 0xD8}), 2, Mnemonic::FSTP, false, {{K::ST, W::NONE, 0, 0, 0, 0}}},
      {b({0xDF, 0xE0}), 2, Mnemonic::FSTSW, false, {{K::REG, W::INT32, 0, 0, 0, 0}}},
      {b({0xD9, 0xFA}), 2, Mnemonic::FSQRT, false, {}},
  };
  for (const RecordCase& c : cases) {
    // Every case gets a freshly loaded module, so no decoding state of the case before can answer
    // for it.
    LoadedModule lm(code_module(c.bytes).bytes);
    classify_segment(1);
    Instruction in;
    decode_instruction(0, in);
    SCOPED_TRACE(std::string(mnemonic_text(c.mnemonic)) + " from " + std::to_string(c.bytes[0]));
    EXPECT_EQ(in.length, c.length);
    // The lister steps by instruction_length and formats from the record, so the two must agree or
    // lines would drift from the bytes.
    EXPECT_EQ(in.length, instruction_length(0));
    EXPECT_EQ(in.mnemonic, c.mnemonic);
    // The mnemonic is the same with and without a WAIT: both D9 06 with 9B in front and DB 6F
    // without it are FLD. Only this flag tells them apart.
    EXPECT_EQ(in.wait, c.wait);
    // Must stop the test on a mismatch, because the loop below indexes in.op by the expected
    // count.
    ASSERT_EQ(in.count, c.operands.size());
    for (std::size_t i = 0; i < c.operands.size(); ++i) {
      const Operand& x = in.op[i];
      const Operand& want = c.operands[i];
      EXPECT_EQ(x.kind, want.kind) << i;
      EXPECT_EQ(x.width, want.width) << i;
      // The register number isn't compared for immediates, addresses and branch targets. The table
      // has 0 for the address of A1 but 6 for that of C7 06.
      if (x.kind != K::IMM && x.kind != K::ADDRESS && x.kind != K::SHORT_TARGET && x.kind != K::NEAR_TARGET &&
          x.kind != K::FAR_TARGET) {
        EXPECT_EQ(x.reg, want.reg) << i;
      }
      EXPECT_EQ(x.disp_size, want.disp_size) << i;
      EXPECT_EQ(x.value, want.value) << i;
      // Offset 0 is the first byte of the instruction, never a place for an operand field, so 0 is
      // free to mean "not given". The displacement of 8B 46 FE is left open this way.
      if (want.field) {
        EXPECT_EQ(x.field, want.field) << i;
      }
    }
  }
}

}  // namespace
