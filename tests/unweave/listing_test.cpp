// Segment bodies end to end: symbolic operands, labels, data lines, source
// lines and the debug dumps, on modules the test builder writes.
#include <gtest/gtest.h>

#include "omf_builder.h"
#include "run_unweave.h"

namespace {

using namespace omf;
using unweave_test::Result;
using unweave_test::Scratch;
using unweave_test::write_file;

// Names 1-8; segments CODE (1) and DATA (2); group DGROUP (1) of DATA;
// externals E1 (1) and E2 (2).
Module base() {
  Module m;
  m.lnames({"_TEXT", "CODE", "_DATA", "DATA", "DGROUP", "_BSS", "BSS", "code16"});
  m.segdef(1 << 5 | 2 << 2, 0, 1, 2);
  m.segdef(2 << 5 | 2 << 2, 0, 3, 4);
  m.grpdef(5, {2});
  m.extdef({{"E1"}, {"E2"}});
  return m;
}

// The run's output after the declarations.
std::string body(const Module& m, Result* result = nullptr, const std::string& source = "") {
  Scratch s;
  write_file(s.dir / "t.obj", m.bytes);
  std::vector<std::string> args{"t"};
  if (!source.empty()) {
    write_file(s.dir / "t.c", source);
    args.push_back("t.c");
  }
  Result r = s.run(args);
  if (result) *result = r;
  EXPECT_EQ(r.status, result ? r.status : 0) << r.out << r.err;
  std::string done = "done reading .obj file\n";
  auto at = r.out.find(done);
  return at == std::string::npos ? r.out : r.out.substr(at + done.size());
}

// FIXUP subrecord at data record offset `at`: locat byte (M, location), fix data, data.
Bytes fixup(unsigned at, unsigned locat, unsigned fixdat, const Bytes& data) {
  return b({0x80 | locat | (at >> 8), at & 0xFF, fixdat}) + data;
}
constexpr unsigned kOffsetLoc = 0x40 | 1 << 2;   // segment-relative offset
constexpr unsigned kBaseLoc = 0x40 | 2 << 2;
constexpr unsigned kPointerLoc = 0x40 | 3 << 2;
constexpr unsigned kSelfOffset = 1 << 2;        // self-relative offset

TEST(Operands, DirectAddressesWithFixups) {
  Module m = base();
  m.ledata(1, 0, b({0xA1, 0x00, 0x00, 0xA1, 0x02, 0x00, 0xA1, 0x10, 0x00, 0xA1, 0x00, 0x00}));
  m.fixupp(fixup(1, kOffsetLoc, 0x16, b({1, 2})) +   // F1 group 1, T2 external 2 (code 12h), disp 0
           fixup(4, kOffsetLoc, 0x16, b({1, 2})) +   // the word holds 2
           fixup(7, kOffsetLoc, 0x14, b({1, 2})) +   // F1 group, T0 segment 2, no public there
           fixup(10, kOffsetLoc, 0x11, b({1, 1}) + w(0x30)));  // F1 T1 (code 11h): group prefix
  m.ledata(2, 0, Bytes(4, 0));
  EXPECT_EQ(body(m),
            "_TEXT\tsegment\n"
            "\t\tmov\tAX,E2\n"
            "\t\tmov\tAX,E2[02h]\n"
            "\t\tmov\tAX,DGROUP:_DATA[010h]\n"
            "\t\tmov\tAX,DGROUP[030h]\n"
            "_TEXT\tends\n"
            "_DATA\tsegment\n\tdb\t 00 00 00 00\n_DATA\tends\n");
}

TEST(Operands, WordsWithFixupsAndGeneratedLabels) {
  Module m = base();
  m.ledata(1, 0, b({0xB8, 0x1A, 0x00, 0xB8, 0x00, 0x00, 0xB8, 0x00, 0x00, 0xB8, 0x40, 0x00, 0xB8, 0x05, 0x00}));
  m.fixupp(fixup(1, kOffsetLoc, 0x04, b({2, 2})) +      // F0 segment 2, T0 segment 2 (code 00h)
           fixup(4, kBaseLoc, 0x15, b({1, 1})) +        // F1 T1: the group alone
           fixup(7, kOffsetLoc, 0x26, b({1, 1})) +      // F2 external 1, T2 (code 22h)
           fixup(10, kOffsetLoc, 0x04, b({2, 2})) +     // past the data of segment 2: no label
           fixup(13, kOffsetLoc, 0x06, b({2, 1})));     // F0 T2 (code 02h): segment:external[5]
  m.ledata(2, 0, Bytes(0x20, 0));
  std::string out = body(m);
  EXPECT_NE(out.find("\t\tmov\tAX,offset D1A\n"
                     "\t\tmov\tAX,DGROUP\n"
                     "\t\tmov\tAX,offset E1\n"
                     "\t\tmov\tAX,offset D40\n"
                     "\t\tmov\tAX,offset _DATA:E1[5]\n"),
            std::string::npos)
      << out;
  // The data writer puts the generated label on the data byte.
  EXPECT_NE(out.find("\tdb\t 00 00 00 00 00 00 00 00 00 00\nD1A\tdb\t 00 00 00 00 00 00\n"), std::string::npos) << out;
}

TEST(Operands, TheNearestPublicGivesNameAndDistance) {
  Module m = base();
  m.ledata(1, 0, b({0xB8, 0x1A, 0x00, 0xB8, 0x10, 0x00}));
  m.fixupp(fixup(1, kOffsetLoc, 0x14, b({1, 2})) + fixup(4, kOffsetLoc, 0x04, b({2, 2})));
  m.ledata(2, 0, Bytes(0x20, 0));
  m.pubdef(1, 2, {{"_tab", 0x10}, {"_first", 0x10}});
  std::string out = body(m);
  // Below an offset the later of equal offsets counts; exactly on one, the first.
  EXPECT_NE(out.find("\t\tmov\tAX,offset DGROUP:_first[0Ah]\n\t\tmov\tAX,offset _tab\n"), std::string::npos) << out;
  EXPECT_NE(out.find("_tab:\n_first:\n\tdb\t"), std::string::npos) << out;
}

TEST(Operands, UnknownCodesInWordTextsAreReported) {
  Module m = base();
  m.ledata(1, 0, b({0xB8, 0x07, 0x00}));
  m.fixupp(fixup(1, kOffsetLoc, 0x34, b({0x12, 0x00, 0x02})));  // F3 frame number 12h, T0
  EXPECT_EQ(body(m), "_TEXT\tsegment\nf->lcfd = xc430\n\t\tmov\tAX,7\n_TEXT\tends\n_DATA\tsegment\n_DATA\tends\n");

  Module d = base();
  d.ledata(1, 0, b({0xA1, 0x07, 0x00}));
  d.fixupp(fixup(1, kOffsetLoc, 0x34, b({0x12, 0x00, 0x02})));
  Result r;
  std::string out = body(d, &r);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Assertion failure: '0' on line"), std::string::npos) << r.err;
  EXPECT_EQ(out, "_TEXT\tsegment\n");
}

TEST(Operands, NearAndFarTargets) {
  Module m = base();
  m.ledata(1, 0, b({0xE8, 0x00, 0x00, 0xE8, 0x00, 0x00, 0xE8, 0x37, 0x00, 0x9A, 0x00, 0x00, 0x00, 0x00, 0xC3}));
  m.fixupp(fixup(1, kSelfOffset, 0x00, b({1, 1}) + w(6)) +   // self-relative to offset 6 of segment 1
           fixup(4, kSelfOffset, 0x56, b({2})) +            // external by F5/T2: frame method 2
           fixup(10, kPointerLoc, 0x56, b({9})));           // far call to a missing external
  m.pubdef(0, 1, {{"_f", 6}});
  std::string out = body(m);
  EXPECT_NE(out.find("\t\tcalln\t_f\n\t\tcalln\tE2\n_f:\n\t\tcalln\tL40\n\t\tcallf\tL0\n"), std::string::npos) << out;
}

TEST(Listing, DataLinesLabelsAndFixups) {
  Module m = base();
  Bytes data(24, 0);
  for (int i = 0; i < 24; ++i) data[i] = static_cast<std::uint8_t>(i);
  data[6] = 0x0C, data[7] = 0;                        // the word at 6 points 8 past _v
  data[16] = data[17] = data[18] = data[19] = 0;      // a far pointer to E1
  m.ledata(2, 0, data);
  m.pubdef(1, 2, {{"_v", 4}});
  m.fixupp(fixup(6, kOffsetLoc, 0x14, b({1, 2})) + fixup(16, kPointerLoc, 0x56, b({1})));
  EXPECT_EQ(body(m),
            "_TEXT\tsegment\n_TEXT\tends\n"
            "_DATA\tsegment\n"
            "\tdb\t 00 01 02 03\n"
            "_v:\n"
            "\tdb\t 04 05\n"
            "\tdw\toffset DGROUP:_v[8]\n"
            "\tdb\t 08 09 0a 0b 0c 0d 0e 0f\n"
            "\tdd\t E1\n"
            "\tdb\t 14 15 16 17\n"
            "_DATA\tends\n");
}

// Instructions that recur read the same each time, whatever stands around
// them: a branch its own target, a word its fixup or none (also where the
// same bytes stood before without one, and after), a WAIT joined or
// kept apart by a name, a label or a name before the line, and the last
// instruction cut off by the end of the data.
TEST(Listing, RecurringInstructionsReadTheSameEveryTime) {
  Module m = base();
  const Bytes run = b({0x75, 0xFE, 0x8B, 0xC3, 0xB8, 0x00, 0x00, 0x9B, 0xD9, 0x46, 0x04});
  const Bytes compare = b({0x3D, 0x34, 0x12});
  m.ledata(1, 0, run + Bytes(5, 0x90) + run + compare + compare + compare + b({0x74, 0xE7, 0x83}));
  m.pubdef(0, 1, {{"here", 0x12}, {"fl", 0x18}});
  m.fixupp(fixup(5, kOffsetLoc, 0x14, b({1, 2})) + fixup(0x1F, kOffsetLoc, 0x14, b({1, 2})));
  EXPECT_EQ(body(m),
            "_TEXT\tsegment\n"
            "L0:\t\tjne\tL0\n"
            "\t\tmov\tAX,BX\n"
            "\t\tmov\tAX,offset DGROUP:U0\n"
            "\t\tfld\tfloat ptr 4[BP]\n"
            "\t\tnop\n\t\tnop\nLD:\t\tnop\n\t\tnop\n\t\tnop\n"
            "L10:\t\tjne\tL10\n"
            "here:\n\t\tmov\tAX,BX\n"
            "\t\tmov\tAX,0\n"
            "\t\twait\n"
            "fl:\n\t\tfnld\tfloat ptr 4[BP]\n"
            "\t\tcmp\tAX,01234h\n"
            "\t\tcmp\tAX,offset DGROUP:U1234\n"
            "\t\tcmp\tAX,01234h\n"
            "\t\tje\tLD\n"
            "\t\tadd\t[BX+SI],0\n"
            "_TEXT\tends\n"
            "_DATA\tsegment\n_DATA\tends\n");
}

// A short branch to a public or local names it: the listing writes the
// symbol there, not a generated label, whether the line was decoded or
// copied from an earlier one with the same bytes.
TEST(Listing, ShortBranchesToASymbolNameIt) {
  Module m = base();
  const Bytes self = b({0xEB, 0xFE});
  m.ledata(1, 0, self + self + self + self + b({0x75, 0xF6, 0x75, 0xF6}));
  m.pubdef(0, 1, {{"p", 0}, {"q", 4}});
  EXPECT_EQ(body(m),
            "_TEXT\tsegment\n"
            "p:\n\t\tjmp short\tp\n"
            "L2:\t\tjmp short\tL2\n"
            "q:\n\t\tjmp short\tq\n"
            "L6:\t\tjmp short\tL6\n"
            "\t\tjne\tp\n"
            "\t\tjne\tL2\n"
            "_TEXT\tends\n"
            "_DATA\tsegment\n_DATA\tends\n");
}

TEST(Listing, SegmentKindsByClass) {
  Module m;
  m.lnames({"A", "Prog", "B", "code16", "C", "CODE", "D", "debsym"});
  m.segdef(0x28, 0, 1, 2);
  m.segdef(0x28, 0, 3, 4);
  m.segdef(0x28, 0, 5, 6);
  m.segdef(0x28, 0, 7, 8);
  for (unsigned s = 1; s <= 4; ++s) m.ledata(s, 0, b({0x90, 0x90}));
  EXPECT_EQ(body(m),
            "A\tsegment\n\t\tnop\n\t\tnop\nA\tends\n"
            "B\tsegment\n\tdb\t 90 90\nB\tends\n"
            "C\tsegment\n\t\tnop\n\t\tnop\nC\tends\n"
            "D\tsegment\n\tdb\t 90 90\nD\tends\n");
}

TEST(Listing, LabelPassMessages) {
  Module m = base();
  Bytes code(0x30, 0x90);
  code[0] = 0xEB;  // short jump far beyond the end
  code[1] = 0x70;
  code[0x20] = 0xFF;  // jmp [BX]: the two bytes after it are skipped
  code[0x21] = 0x27;
  code[0x22] = 0xEB;  // would mark 0x22 + 2 - 2 = 0x22, but it is never looked at
  code[0x23] = 0xFE;
  code[0x24] = 0xFF;  // call [BX]
  code[0x25] = 0x17;
  m.ledata(1, 0, code);
  Result r;
  std::string out = body(m, &r);
  EXPECT_EQ(out.rfind("x72, numbits = x30\n_TEXT\tsegment\n", 0), 0u) << out;
  EXPECT_EQ(out.find("L22:"), std::string::npos) << out;
  EXPECT_EQ(r.err, "jmp table at 20, opcode = xff\ncall table at 24\n");
}

TEST(Listing, SourceLinesAreInterleaved) {
  Module m = base();
  m.ledata(1, 0, b({0x90, 0x90, 0x90, 0xC3}));
  m.linnum({{2, 0}, {1, 0}, {4, 2}, {9, 3}});
  m.ledata(2, 0, b({1}));
  std::string src = "int a;\nint main(void)\n{\n  return 0;\n}\n";
  EXPECT_EQ(body(m, nullptr, src),
            "_TEXT\tsegment\n"
            ";int a;\n;int main(void)\n\t\tnop\n\t\tnop\n"
            ";{\n;  return 0;\n\t\tnop\n"
            ";}\n\t\tret\n"
            "_TEXT\tends\n_DATA\tsegment\n\tdb\t 01\n_DATA\tends\n");
  // A line without its newline (the last, or one cut at a NUL) still ends
  // before the instruction it stands over.
  EXPECT_EQ(body(m, nullptr, src + "extra\nlast"),
            "_TEXT\tsegment\n"
            ";int a;\n;int main(void)\n\t\tnop\n\t\tnop\n"
            ";{\n;  return 0;\n\t\tnop\n"
            ";}\n;extra\n;last\n\t\tret\n"
            "_TEXT\tends\n_DATA\tsegment\n\tdb\t 01\n_DATA\tends\n");
  const std::string cut = "_TEXT\tsegment\n;int a;\n;int m\n\t\tnop\n\t\tnop\n";
  EXPECT_EQ(body(m, nullptr, std::string("int a;\nint m\0ain(void)\n{\n", 26)).substr(0, cut.size()), cut);
}

TEST(DebugDump, SymbolRecords) {
  Module m = base();
  m.lnames({"$$SYMBOLS", "DEBSYM"});
  m.segdef(0x28, 0, 9, 10);
  Bytes syms = b({3, 2, 0xAA, 0xBB}) +                                         // null
               b({7, 4, 0xFA, 0xFF, 0x81, 0x00, 1, 'i'}) +                     // stack_var
               b({5, 7, 1, 2, 3, 4}) +                                          // unknown kind 7
               b({5, 0, 0x10, 0x00, 0x20, 0x00}) +                              // scope, with a fixup
               b({8, 11, 0xDE, 0xAD, 4, 3, 'l', 'b', 'l'}) +                    // label
               b({9, 5, 1, 2, 3, 4, 0xC2, 0x00, 1, 'x'}) +                      // data_var
               b({7, 13, 0x81, 0x00, 6, 2, 'r', 'x'}) +                         // register
               b({20, 1, 0, 0, 0x81, 0, 0x10, 0, 0x20, 0, 0x30, 0, 9, 9, 0, 4, 'm', 'a', 'i', 'n', 0}) +
               b({9, 4, 0, 0, 0, 0, 200, 'a'});                                 // a name past the end
  m.ledata(3, 0, syms);
  m.fixupp(fixup(0x14, kOffsetLoc, 0x54, b({1})));  // on the scope record's offset field
  std::string out = body(m);
  auto at = out.find("$$SYMBOLS\tsegment\n");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.substr(at),
            "$$SYMBOLS\tsegment\n"
            "null\n"
            "stack_var fffa[BP] <int> i \n"
            "unknown 07 01 02 03 04 \n"
            "scope offset=0010 length=0020\noffset = 0014, lcfd = c400, fd = 1, td = 1, targdisp = x0000\n"
            "label de ad far  lbl \n"
            "data_var 01 02 03 04 <far ptr><long> x \n"
            "register <int> 06 rx \n"
            "func_name 00 00 <int> size 0010, start 0020, ret 0030 09 09 near main \n"
            "stack_var 0000[BP] <typidx 0000> a \n"
            "$$SYMBOLS\tends\n");
}

TEST(DebugDump, TypeRecords) {
  Module m = base();
  m.lnames({"$$TYPES", "DEBTYP"});
  m.segdef(0x28, 0, 9, 10);
  auto rec = [](const Bytes& leaf_and_fields) { return b({0}) + w(static_cast<unsigned>(leaf_and_fields.size())) + leaf_and_fields; };
  Bytes types = rec(b({0x80})) +                                                      // 00 null
                rec(b({0x5C, 4, 1, 2})) +                                             // 01 bit field
                rec(b({0x7A, 0x10, 0x83, 0x81, 0x00, 0x82, 2, 'p', 't'})) +           // 02 pointer with a name
                rec(b({0x7A, 0x10, 0x81, 0, 0, 0})) +                                 // 03 pointer without
                rec(b({0x7F, 0x82, 1, 'A', 0x88, 0xFF, 0x83, 0x81, 0x00, 0x81, 0, 0})) + // 04 list
                rec(b({0x78, 0x85, 0x00, 0x01, 0x83, 0x84, 0x00})) +                  // 05 array
                rec(b({0x75, 0x01, 0x81, 'c', 2, 0x83, 0x05, 0x01})) +                // 06 function
                rec(b({0x72, 1, 2, 3})) +                                             // 07 default
                rec(b({0x99, 7}));                                                    // 08 unknown
  m.ledata(3, 0, types);
  std::string out = body(m);
  auto at = out.find("$$TYPES\tsegment\n");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.substr(at),
            "$$TYPES\tsegment\n"
            "00: null\n"
            "01: bit_field width 04 01 pos 02 \n"
            "02: pointer 10 <int> pt \n"
            "03: pointer 10 <void> ????\n"
            "04: list A ffff <int> <void> \n"
            "05: array bits 0100 <uchar> \n"
            "06: function 01 <void> near params 2 <typidx 0105> \n"
            "07: default 01 02 03 \n"
            "08: unknown 99 07 \n"
            "$$TYPES\tends\n");
}

TEST(DebugDump, RecordsRunningPastTheDataStayInside) {
  Module m = base();
  m.lnames({"$$TYPES", "DEBTYP", "$$SYMBOLS", "DEBSYM"});
  m.segdef(0x28, 0, 9, 10);
  m.segdef(0x28, 0, 11, 12);
  m.ledata(3, 0, b({0, 0xFF, 0xFF, 0x79, 0x86}));  // a struct whose length runs far past the end
  m.ledata(4, 0, b({0xFF, 1, 0, 0}));             // a function record cut short
  Result r;
  body(m, &r);
  EXPECT_EQ(r.status, 0);
}

}  // namespace
