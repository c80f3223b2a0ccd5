// The read phase: record framing, the declaration lines, the module tables.
#include <gtest/gtest.h>

#include "loaded_module.h"
#include "omf_builder.h"
#include "run_unweave.h"
#include "unweave/fixup.h"

namespace {

using namespace omf;
using unweave_test::LoadedModule;
using unweave_test::nth;
using unweave_test::Scratch;

constexpr const char* kDone = "\ndone reading .obj file\n";

// Segments CODE, DATA and an empty BSS: names 1-6.
Module three_segments() {
  Module m;
  m.lnames({"_TEXT", "CODE", "_DATA", "DATA", "_BSS", "BSS"});
  m.segdef(1 << 5 | 2 << 2, 0x10, 1, 2);  // byte public
  m.segdef(2 << 5 | 2 << 2, 0x20, 3, 4);  // word public
  m.segdef(3 << 5 | 5 << 2, 0, 5, 6);     // para stack
  return m;
}

std::string listing_of(const Module& m) {
  LoadedModule lm(m.bytes);
  return lm.listing();
}

TEST(ReadPhase, EmptyFileWritesOnlyTheEndOfReading) { EXPECT_EQ(listing_of(Module{}), kDone); }

TEST(ReadPhase, SegmentGroupAndAlignmentWords) {
  Module m = three_segments();
  m.lnames({"DGROUP", "ABS0", "ODD"});
  m.grpdef(7, {2, 9, 3});  // 9 names no segment: left out, no stray comma
  m.segdef(0 << 5 | 0 << 2, 0, 8, 4);  // absolute, combination 0: two blanks
  m.segdef(5 << 5 | 6 << 2, 0, 9, 4);  // alignment 5 has no word
  m.segdef(4 << 5 | 7 << 2, 0, 9, 4);
  EXPECT_EQ(listing_of(m),
            "_TEXT\tsegment byte public 'CODE'\n"
            "_DATA\tsegment word public 'DATA'\n"
            "_BSS\tsegment para stack 'BSS'\n"
            "DGROUP\tgroup\t_DATA,_BSS\n"
            "ABS0\tsegment abs  'DATA'\n"
            "ODD\tsegment (null) common 'DATA'\n"
            "ODD\tsegment page public 'DATA'\n" +
                std::string(kDone));
}

TEST(ReadPhase, PublicLinesHoldFourNamesAndEndAtATypedOne) {
  Module m = three_segments();
  m.pubdef(0, 1, {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}});
  m.pubdef(0, 1, {{"F", 5}, {"P", 6, 0x81}, {"Q", 7}});  // typed int
  m.extdef({{"X"}});
  EXPECT_EQ(listing_of(m).substr(listing_of(three_segments()).size() - std::string(kDone).size()),
            "\n\tpublic\tA,B,C,D"
            "\n\tpublic\tE,F,P\t; <int> \n"
            "\n\tpublic\tQ\n"
            "\textrn\tX\n" +
                std::string(kDone));
}

// The type field is an OMF index: one byte below 80h, else two.
TEST(ReadPhase, TypeTexts) {
  struct Case {
    Bytes field;  // as stored
    const char* text;
  } cases[] = {
      {b({0x80, 0x81}), "<int> "},
      {b({0x80, 0xC2}), "<far ptr><long> "},
      {b({0x80, 0xAF}), "<near ptr><typidx 00af> "},
      {b({0x81, 0x81}), "<typidx 0181> "},
      {b({0x80, 0xE9}), "<huge ptr><double> "},
      {b({0x80, 0x88}), "<float> "},
      {b({0x80, 0x43}), "<typidx 0043> "},  // upper bits 4: not a base type
      {b({0x43}), "<typidx 0043> "},        // the same index in one byte
      {b({0x01}), "<typidx 0001> "},
  };
  for (const Case& c : cases) {
    Module m;
    m.rec(0x8C, name("X") + c.field + name("Y") + b({0}));
    m.rec(0x90, b({0, 0}) + w(0) + name("P") + w(4) + c.field + name("Q") + w(5) + b({0}));
    m.rec(0xB0, name("C") + c.field + b({0x62, 0x10}) + name("D") + b({0, 0x62, 0x20}));
    EXPECT_EQ(listing_of(m), std::string("\textrn\tX\t; ") + c.text + "\n\textrn\tY\n" +  //
                                 "\n\tpublic\tP\t; " + c.text + "\n\n\tpublic\tQ\n" +          //
                                 "\tcomm\tnear C:byte:010h\t; " + c.text + "\n\tcomm\tnear D:byte:020h\n" + kDone)
        << c.text;
  }
}

TEST(ReadPhase, CommunalsAndExternalNumbering) {
  Module m;
  m.extdef({{"A"}, {"B"}});
  m.rec(0xB0, name("C") + b({0, 0x61, 0x0A, 0x81, 0x00, 0x01}) +  // far: 0Ah elements of 100h
                  name("N") + b({0x80, 0x81, 0x62, 0x84, 0x00, 0x00, 0x01}) +  // near, typed, 24-bit
                  name("S") + b({0, 0x62, 0x88, 0x10, 0x00, 0x00, 0x00}) + name("T") + b({0, 0x62, 0x90}));
  m.extdef({{"D"}});
  LoadedModule lm(m.bytes);
  EXPECT_EQ(lm.listing(),
            "\textrn\tA\n\textrn\tB\n"
            "\tcomm\tfar C:byte:0a00h\n"
            "\tcomm\tnear N:byte:010000h\t; <int> \n"
            "\tcomm\tnear S:byte:010h\n"
            "\tcomm\tnear T:byte:090h\n"
            "\textrn\tD\n" +
                std::string(kDone));
  const char* names[] = {"A", "B", "C", "N", "S", "T", "D"};
  for (int i = 0; i < 7; ++i) {
    auto* e = nth<ext_rec>(objmod.externs, i);
    EXPECT_STREQ(e->name, names[i]);
    EXPECT_EQ(e->index, i + 1);
    EXPECT_EQ(ext_at(static_cast<unsigned>(i + 1)), e);
  }
  EXPECT_EQ(ext_at(8), nullptr);
  EXPECT_EQ(nth<ext_rec>(objmod.externs, 3)->type, 0x0081);
}

TEST(ReadPhase, DossegEndsAPublicLine) {
  Module m = three_segments();
  m.pubdef(0, 1, {{"A", 0}});
  m.rec(0x88, b({0x80, 0x9E}));
  m.rec(0x88, b({0x00}));  // too short for a class: ignored
  m.rec(0x88, b({0x00, 0xA0, 1, 2}));
  std::string out = listing_of(m);
  EXPECT_NE(out.find("\n\tpublic\tA\n\tDOSSEG\n\ndone"), std::string::npos) << out;
}

TEST(ReadPhase, PublicsAndLabels) {
  Module m = three_segments();
  m.ledata(2, 0, Bytes(8, 0x11));
  m.pubdef(1, 2, {{"P", 4}, {"Q", 0x30}});
  m.pubdef(0, 0, {{"ABSSYM", 0x1234}});
  m.pubdef(0, 1, {{"LOCAL", 2}}, 0x92);  // LOCSYM: listed, not written
  LoadedModule lm(m.bytes);
  EXPECT_EQ(lm.listing().find("LOCAL"), std::string::npos);
  EXPECT_NE(lm.listing().find("\tpublic\tP,Q,ABSSYM\n"), std::string::npos);
  ASSERT_EQ(list_count(objmod.publics), 4);
  auto* q = nth<pub_rec>(objmod.publics, 1);
  EXPECT_EQ(q->offset, 0x30);
  EXPECT_EQ(q->segidx, 2);
  EXPECT_EQ(q->grpidx, 1);
  auto* abs = nth<pub_rec>(objmod.publics, 2);
  EXPECT_EQ(abs->segidx, 0);
  EXPECT_EQ(abs->offset, 0x1234);
  seg_rec* data = seg_at(2);
  ASSERT_NE(data->datalabel, nullptr);
  EXPECT_EQ(vec_numbits(data->datalabel), 0x31u);  // max(offset + 1, datatop)
  EXPECT_TRUE(vec_test_bit(4, data->datalabel));
  EXPECT_TRUE(vec_test_bit(0x30, data->datalabel));
  EXPECT_EQ(vec_next_set(5, data->datalabel), 0x30u);
  EXPECT_TRUE(vec_test_bit(2, seg_at(1)->datalabel));
}

TEST(ReadPhase, DataImagesAndLines) {
  Module m = three_segments();
  m.ledata(1, 0x10, b({1, 2, 3}));
  m.ledata(1, 0x11, b({9}));  // a later record overwrites
  m.rec(0xA2, idx(3) + w(0) + w(1) + b({0, 1, 0xCC}));  // LIDATA: marks the segment, adds no data
  m.linnum({{1, 0}, {2, 4}});
  m.rec(0x94, b({0, 1}));  // no pairs
  m.linnum({{7, 0x10}});
  LoadedModule lm(m.bytes);
  seg_rec* code = seg_at(1);
  EXPECT_EQ(code->datatop, 0x13u);
  EXPECT_GE(code->datamax, code->datatop);
  for (int i = 0; i < 0x10; ++i) EXPECT_EQ(code->data[i], 0) << i;
  EXPECT_EQ(code->data[0x10], 1);
  EXPECT_EQ(code->data[0x11], 9);
  EXPECT_EQ(code->data[0x12], 3);
  EXPECT_TRUE(code->hasdata);
  EXPECT_FALSE(seg_at(2)->hasdata);
  EXPECT_TRUE(seg_at(3)->hasdata);
  EXPECT_EQ(seg_at(3)->datatop, 0u);
  EXPECT_TRUE(objmod.has_lines);
  ASSERT_EQ(objmod.linetop, 3);
  EXPECT_EQ(objmod.lines[2].line, 7);
  EXPECT_EQ(objmod.lines[2].offset, 0x10);
  EXPECT_EQ(objmod.data_segidx, 1);
  EXPECT_EQ(objmod.data_offset, 0x11);
}

TEST(ReadPhase, ManyNamesUseTheTwoByteIndex) {
  Module m;
  for (int i = 1; i <= 200; ++i) m.lnames({"N" + std::to_string(i)});
  m.segdef(1 << 5 | 2 << 2, 0, 150, 200);
  m.grpdef(190, {1});
  EXPECT_EQ(listing_of(m), "N150\tsegment byte public 'N200'\nN190\tgroup\tN150\n" + std::string(kDone));
}

TEST(ReadPhase, IndicesThatNameNothingGiveEmptyNames) {
  Module m;
  m.lnames({"S"});
  m.segdef(1 << 5, 0, 1, 5);
  m.grpdef(9, {1});
  EXPECT_EQ(listing_of(m), "S\tsegment byte  ''\n\tgroup\tS\n" + std::string(kDone));
}

TEST(ReadPhase, ChecksumsAndRecordsAfterModend) {
  Module m;
  m.lnames({"S", "C"});
  m.modend();
  m.rec_with_check(0x98, b({0x28}) + w(0) + b({1, 2, 1}), 0);  // no checksum computed
  m.theadr("first.c").theadr("second.c");
  m.rec(0x94, b({0, 1}));
  m.raw(b({0x98, 0x07, 0x00, 0x28, 0x00, 0x00, 0x01, 0x02, 0x01}));  // ends where its checksum would be
  Scratch s;
  unweave_test::write_file(s.dir / "m.obj", m.bytes);
  auto r = s.run({"m"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "S\tsegment byte public 'C'\nS\tsegment byte public 'C'\n" + std::string(kDone) +
                "Can't open source file 'second.c'\nS\tsegment\nS\tends\nS\tsegment\nS\tends\n");
}

TEST(ReadPhase, AWrongChecksumStopsBeforeTheRecordActs) {
  Module m;
  m.lnames({"S", "C"});
  m.segdef(0x28, 0, 1, 2);
  m.rec_with_check(0x98, b({0x28}) + w(0) + b({1, 2, 1}), 0x55);
  Scratch s;
  unweave_test::write_file(s.dir / "m.obj", m.bytes);
  auto r = s.run({"m.obj"});
  EXPECT_EQ(r.status, 1);
  // type 98h + length 7 + contents 2Ch + 55h: the low byte of the sum is 20h
  EXPECT_EQ(r.out, "S\tsegment byte public 'C'\nBad checksum: 20\n");
}

// The fixups that FIXUPP records produce, normalised.
TEST(Fixups, SubrecordsResolveIntoExplicitFixups) {
  Module m = three_segments();
  m.extdef({{"E1"}});
  m.ledata(1, 0x100, Bytes(0x20, 0x90));
  m.fixupp(b({0xC4, 0x06, 0x56, 0x01}) +           // frame F5 (target), target external 1, no displacement
           b({0x40, 0x01}) +                        // frame thread 0: segment 1
           b({0x00, 0x02}) +                        // target thread 0: segment 2
           b({0xC4, 0x08, 0x88}) +                  // frame thread 0, target thread 0, with displacement
           w(0x1234) +
           b({0x84, 0x0C, 0x14, 0x03, 0x03}) +      // self-relative, frame F1 (group 3), target T4 seg 3
           // Target threads as compilers write them: bit 2 of the method set,
           // and an index all the same.
           b({0x10, 0x01, 0x11, 0x02, 0x12, 0x03, 0x13, 0x04}) +
           b({0xCC, 0x0A, 0x4C}) +                  // frame F4 (location), target thread 0, no displacement
           b({0xC4, 0x0E, 0x8B}) +                  // frame thread 0, target thread 3, P clear: a displacement
           w(0x55) +
           b({0xC4, 0x10, 0x5D}));                  // frame F5 (target), target thread 1, no displacement
  LoadedModule lm(m.bytes);
  ASSERT_EQ(list_count(objmod.fixups), 6);
  struct Expect {
    unsigned offset, lcfd, fd, td, targdisp;
  } expect[] = {
      {0x106, 0xC422, 1, 1, 0},
      {0x108, 0xC400, 1, 2, 0x1234},
      {0x10C, 0x8410, 3, 3, 0},
      {0x10A, 0xCC00, 1, 1, 0},     // thread method 4 names target method 0; frame 4 gives segment 1
      {0x10E, 0xC400, 1, 4, 0x55},  // whether a displacement follows is the FIXUP's own P bit
      {0x110, 0xC400, 2, 2, 0},
  };
  for (int i = 0; i < 6; ++i) {
    auto* f = nth<fix_rec>(objmod.fixups, i);
    EXPECT_EQ(f->offset, expect[i].offset) << i;
    EXPECT_EQ(f->lcfd, expect[i].lcfd) << i;
    EXPECT_EQ(f->fd, expect[i].fd) << i;
    EXPECT_EQ(f->td, expect[i].td) << i;
    EXPECT_EQ(f->targdisp, expect[i].targdisp) << i;
    EXPECT_EQ(f->segidx, 1) << i;
  }
}

TEST(Fixups, FindAnswersTheFirstAtALocation) {
  Module m = three_segments();
  m.fixupp(b({0xC4, 0x00, 0x54, 0x01}));  // before any LEDATA: segment 0, base 0
  m.ledata(2, 0x10, Bytes(8, 0));
  m.fixupp(b({0xC4, 0x02, 0x54, 0x01, 0xC4, 0x02, 0x54, 0x02}));
  m.ledata(1, 0, Bytes(4, 0));
  m.fixupp(b({0xC4, 0x02, 0x54, 0x03}));
  for (bool indexed : {false, true}) {
    LoadedModule lm(m.bytes, indexed);
    fix_rec* f = fix_find(0x12, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->td, 1);  // the first of the two
    EXPECT_EQ(fix_find(2, 1)->td, 3);
    EXPECT_EQ(fix_find(0, 0)->segidx, 0);
    EXPECT_EQ(fix_find(0x13, 2), nullptr);
    EXPECT_EQ(fix_find(0x12, 3), nullptr);
    write_fixup_description(f);
    write_fixup_description(nullptr);
    EXPECT_NE(lm.listing().find("\noffset = 0012, lcfd = c400, fd = 1, td = 1, targdisp = x0000"),
              std::string::npos);
  }
}

}  // namespace
