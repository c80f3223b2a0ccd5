// The forms real compilers and librarians write, and output and input the
// converter must not trust, through the program as users run it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "omf_builder.h"
#include "run_unweave.h"

namespace {

using namespace omf;
using unweave_test::Result;
using unweave_test::Scratch;
using unweave_test::write_file;

const std::string kDone = "\ndone reading .obj file\n";

// A code segment _TEXT (1) of `code`, and the external F (1).
Module code_module(const Bytes& code) {
  Module m;
  m.theadr("t.c");
  m.lnames({"_TEXT", "CODE"});
  m.segdef(1 << 5 | 2 << 2, static_cast<unsigned>(code.size()), 1, 2);
  m.extdef({{"F"}});
  m.ledata(1, 0, code);
  return m;
}

Result run_module(const Module& m, std::vector<std::string> args = {"t"}) {
  Scratch s;
  write_file(s.dir / "t.obj", m.bytes);
  return s.run(args);
}

// Target threads carry their index whatever bit 2 of their method says; the
// FIXUP's own P bit says whether a displacement follows.
TEST(RealObjects, TargetThreadsWithBit2OfTheMethodSet) {
  Module m = code_module(b({0xE8, 0, 0, 0xB8, 0, 0, 0xB8, 0x10, 0}));
  m.fixupp(b({0x10, 0x01, 0x1A, 0x01}) +  // target thread 0: segment 1; thread 2: external 1 (method 6)
           b({0x84, 0x01, 0x5E}) +        // call: self-relative, frame of the target, thread 2, no displacement
           b({0xC4, 0x04, 0x5E}) +        // mov AX,offset F
           b({0xC4, 0x07, 0x58}) + w(0x10));  // mov AX,offset _TEXT+disp: thread 0, displacement follows
  Result r = run_module(m);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Malformed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tcalln\tF\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tmov\tAX,offset F\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tmov\tAX,offset L20\n"), std::string::npos) << r.out;  // 10h in the word + 10h
}

// One-byte type indices, as compilers write them, in every record that has one.
TEST(RealObjects, OneByteTypeIndices) {
  Module m = code_module(Bytes(4, 0x90));
  m.rec(0x8C, name("X") + b({0x01}) + name("Y") + b({0}));
  m.rec(0x90, b({0, 1}) + name("P") + w(2) + b({0x7F}) + name("Q") + w(3) + b({0}));
  m.rec(0xB0, name("C") + b({0x05, 0x62, 0x10}));
  Result r = run_module(m);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\textrn\tX\t; <typidx 0001> \n\textrn\tY\n"
                       "\n\tpublic\tP\t; <typidx 007f> \n\n\tpublic\tQ\n"
                       "\tcomm\tnear C:byte:010h\t; <typidx 0005> \n" +
                       kDone),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("P:\n\t\tnop\nQ:\n\t\tnop\n"), std::string::npos) << r.out;
}

// Zero padding after MODEND ends the module; anything else after it is read.
TEST(RealObjects, PaddingAfterModend) {
  Module m = code_module(b({0x90}));
  m.modend();
  Module padded = m;
  padded.raw(Bytes(128 - m.bytes.size() % 128, 0));
  Result plain = run_module(m), r = run_module(padded);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, plain.out);
  EXPECT_NE(r.out.find("_TEXT\tsegment\n\t\tnop\n_TEXT\tends\n"), std::string::npos) << r.out;

  padded.raw(b({0x8C, 0x02, 0x00, 0x00}));  // zeros first: the padding, the rest is not read
  EXPECT_EQ(run_module(padded).out, plain.out);
  Module after = m;
  after.extdef({{"LATE"}});  // a record straight after MODEND is read as before
  EXPECT_NE(run_module(after).out.find("\textrn\tLATE\n"), std::string::npos);
}

// Publics declared before the data, in falling offsets, all keep their labels.
TEST(RealObjects, PublicsBeforeTheDataInAnyOrder) {
  Module m;
  m.lnames({"_DATA", "DATA"});
  m.segdef(2 << 5 | 2 << 2, 16, 1, 2);
  m.pubdef(0, 1, {{"HIGH", 12}});
  m.pubdef(0, 1, {{"MID", 6}, {"LOW", 2}});
  m.ledata(1, 0, Bytes(16, 0x11));
  Result r = run_module(m);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("_DATA\tsegment\n\tdb\t 11 11\nLOW:\n\tdb\t 11 11 11 11\nMID:\n\tdb\t 11 11 11 11 11 11\n"
                       "HIGH:\n\tdb\t 11 11 11 11\n_DATA\tends\n"),
            std::string::npos)
      << r.out;
}

// A listing that cannot be written is an error, early or at the last flush.
TEST(RealObjects, WriteErrorsEndTheRun) {
  Scratch s;
  write_file(s.dir / "small.obj", code_module(b({0x90})).bytes);
  Module big = code_module(Bytes(0x8000, 0x90));  // a listing far larger than any buffer
  write_file(s.dir / "big.obj", big.bytes);
  Module bad = code_module(b({0x90}));
  bad.rec(0x96, b({5, 'a'}));  // malformed: the fatal error's own line cannot be written either
  write_file(s.dir / "bad.obj", bad.bytes);
  for (const char* name : {"small", "big", "bad"}) {
    std::string cmd = "cd '" + s.dir.string() + "' && '" UNWEAVE_EXE "' " + name + " >/dev/full 2>err.txt";
    int w = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(w)) << name;
    EXPECT_EQ(WEXITSTATUS(w), 1) << name;
    EXPECT_EQ(unweave_test::read_file(s.dir / "err.txt"), "\nFatal error: write error\n") << name;
  }
}

// Only regular files are read as the object and the source.
TEST(RealObjects, OnlyRegularFilesAreOpened) {
  Scratch s;
  std::filesystem::create_directory(s.dir / "dir.obj");
  Result r = s.run({"dir"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\nFatal error: file open error\n");

  Module m;
  m.theadr("/dev/zero");
  m.lnames({"_TEXT", "CODE"});
  m.segdef(1 << 5 | 2 << 2, 1, 1, 2);
  m.ledata(1, 0, b({0x90}));
  m.linnum({{3, 0}});
  write_file(s.dir / "zero.obj", m.bytes);
  r = s.run({"zero"});  // would read forever
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(kDone + "Can't open source file '/dev/zero'\n_TEXT\tsegment\n\t\tnop\n"), std::string::npos)
      << r.out;
  r = s.run({"zero", "dir.obj"});
  EXPECT_NE(r.out.find("Can't open source file 'dir.obj'\n"), std::string::npos) << r.out;

  // A source that grows while it is read (the listing appended to it) is
  // read as long as it was when opened.
  write_file(s.dir / "grow.c", std::string("one\ntwo\nthree\n"));
  std::string cmd = "cd '" + s.dir.string() + "' && timeout 10 '" UNWEAVE_EXE "' zero grow.c >>grow.c";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::string grown = unweave_test::read_file(s.dir / "grow.c");
  EXPECT_NE(grown.find(";one\n;two\n;three\n\t\tnop\n_TEXT\tends\n"), std::string::npos) << grown;
}

// A sparse image answers as the dense one with the zeros written out: code
// and data, with fixups and publics in both parts and records overwriting.
TEST(RealObjects, SparseImagesReadAsDenseOnes) {
  auto module = [](bool dense) {
    Module m;
    m.lnames({"_TEXT", "CODE", "_DATA", "DATA"});
    m.segdef(1 << 5 | 2 << 2, 0, 1, 2);
    m.segdef(1 << 5 | 2 << 2, 0, 3, 4);
    m.extdef({{"F"}});
    m.pubdef(0, 1, {{"START", 0}, {"FAR_ONE", 0x3001}});
    m.pubdef(0, 2, {{"TABLE", 0x2FFE}});
    if (dense) {
      m.ledata(1, 0, Bytes(0x3009, 0));  // up to the end of the data, as the sparse images hold them
      m.ledata(2, 0, Bytes(0x3004, 0));
    }
    m.ledata(1, 0, b({0xE8, 0, 0, 0xEB, 0xFE, 0x90, 0x90, 0x90}));
    m.fixupp(b({0x84, 0x01, 0x56, 0x01}));  // call F
    m.ledata(1, 0x3000, b({0x90, 0xE8, 0, 0, 0xC3, 0x90, 0xA1, 0x02, 0x00}));
    m.fixupp(b({0x84, 0x02, 0x56, 0x01, 0xC4, 0x07, 0x14, 0x01, 0x02}));
    m.ledata(1, 0x3005, b({0xCB}));  // overwrites
    m.ledata(2, 0x2FFC, b({1, 2, 3, 4, 5, 6, 7, 8}));
    m.fixupp(b({0xC4, 0x02, 0x14, 0x01, 0x01}));
    return m;
  };
  Result sparse = run_module(module(false)), dense = run_module(module(true));
  EXPECT_EQ(sparse.status, 0);
  EXPECT_TRUE(sparse.out == dense.out);  // some 170 KB each
  EXPECT_EQ(sparse.err, dense.err);
  EXPECT_NE(sparse.out.find("FAR_ONE:\n\t\tcalln\tF\n\t\tret\n\t\tretf\n"), std::string::npos) << sparse.out;
  EXPECT_NE(sparse.out.find(" 01 02\nTABLE:\n\tdw\t"), std::string::npos) << sparse.out;
}

// The peak memory of a child, in KB.
long child_peak_kb() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_maxrss;
}

// Memory follows the bytes a module holds, not the offsets they lie at.
TEST(RealObjects, SparseSegmentsTakeLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's own memory hides the figure";
#endif
  constexpr unsigned kSegments = 1000;
  Module m;
  m.lnames({"S", "DATA"});
  for (unsigned i = 0; i < kSegments; ++i) m.segdef(1 << 5 | 2 << 2, 0, 1, 2);
  for (unsigned i = 1; i <= kSegments; ++i) {
    m.ledata(i, 0xFFF0, Bytes(16, 0xAB));
    m.fixupp(b({0xC4, 0x00, 0x54}) + idx(i));  // an offset fixup at FFF0h: the index too stays small
  }
  m.pubdef(0, kSegments, {{"LAST", 0xFFF8}});
  Scratch s;
  write_file(s.dir / "sparse.obj", m.bytes);
  std::string cmd = "cd '" + s.dir.string() + "' && '" UNWEAVE_EXE "' sparse >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Dense images would take 1000 x 64 KB and more; the module holds 16 KB.
  EXPECT_LT(child_peak_kb(), 16 * 1024);
}

}  // namespace
