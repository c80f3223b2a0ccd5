// The program as users run it: arguments, file names, source opening, and
// every kind of malformed object file.
#include <gtest/gtest.h>

#include "omf_builder.h"
#include "run_unweave.h"

namespace {

using namespace omf;
using unweave_test::Scratch;
using unweave_test::write_file;

// The whole standard output of a successful run on a module that declares nothing.
const std::string kDone = "\ndone reading .obj file\n";
const std::string kUsage = "UNWEAVE - .OBJ to .ASM file converter\nUse:\n     unweave objfile [srcfile]\n";

TEST(Driver, Arguments) {
  Scratch s;
  // The usage text appears both for a bare call and for a request for help; only the status tells
  // them apart, 1 for the bare call and 0 for help.
  auto r = s.run({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kUsage);
  r = s.run({"a", "b", "c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\nFatal error: incorrect number of arguments\n");
  for (const char* help : {"--help", "-h"}) {
    r = s.run({help});
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_EQ(r.out, kUsage) << help;
  }
  r = s.run({"missing"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\nFatal error: file open error\n");
}

TEST(Driver, TheObjectExtensionIsAlwaysObj) {
  Scratch s;
  // This is the one file in the directory, so all four arguments succeed only if their extension
  // is replaced or added.
  write_file(s.dir / "prog.obj", Module{}.bytes);
  for (const char* arg : {"prog", "prog.o", "prog.obj", "prog.c"}) {
    auto r = s.run({arg});
    EXPECT_EQ(r.status, 0) << arg;
    EXPECT_EQ(r.out, kDone) << arg;
  }
}

// A module with a code segment and (optionally) LINNUM records.
Module with_lines(bool lines, const char* theadr) {
  Module m;
  // A null name leaves the THEADR record out, so the module says nothing about its source.
  if (theadr) m.theadr(theadr);
  m.lnames({"_TEXT", "CODE"});
  m.segdef(1 << 5 | 2 << 2, 1, 1, 2);
  m.ledata(1, 0, b({0x90}));
  if (lines) m.linnum({{1, 0}});
  return m;
}

TEST(Driver, TheSourceFileIsOpenedOnlyWithLineNumbers) {
  Scratch s;
  write_file(s.dir / "nolines.obj", with_lines(false, "x.c").bytes);
  // absent.c doesn't exist, and without line numbers the run must not even mention it.
  auto r = s.run({"nolines", "absent.c"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Can't open"), std::string::npos);

  write_file(s.dir / "lines.obj", with_lines(true, "x.c").bytes);
  // The source name comes from the second argument if there is one, else from THEADR, else from
  // the object name with the extension .c, so anon.o looks for anon.c. A source that can't be
  // opened is reported but doesn't fail the run.
  r = s.run({"lines"});
  EXPECT_NE(r.out.find(kDone + "Can't open source file 'x.c'\n"), std::string::npos) << r.out;
  r = s.run({"lines", "other.c"});
  EXPECT_NE(r.out.find("Can't open source file 'other.c'\n"), std::string::npos) << r.out;

  write_file(s.dir / "anon.obj", with_lines(true, nullptr).bytes);
  r = s.run({"anon.o"});
  EXPECT_NE(r.out.find("Can't open source file 'anon.c'\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 0);
}

struct Malformed {
  const char* what;
  Bytes bytes;
  int status;
  const char* out;       // a piece of standard output
  const char* err;       // a piece of standard error, or ""
};

// A valid start for records that refer to a segment. It declares exactly one, of length 0, so the
// indexes 2 and 5 used below are out of range.
Bytes segments() {
  Module m;
  m.lnames({"S", "C"});
  m.segdef(1 << 5 | 2 << 2, 0, 1, 2);
  return m.bytes;
}

std::vector<Malformed> malformed_cases() {
  // Appends records to the start bytes and returns the result. With an empty start the bad record
  // is the first in the file, which is why those messages name offset 0h.
  auto mod = [](Bytes start, auto&& add) {
    Module m{std::move(start)};
    add(m);
    return m.bytes;
  };
  // Format errors are reported on standard output, bad segment indexes as assertions on standard
  // error; both end with status 1. In the second case the length promises 5 bytes and 2 follow.
  // The LEDATA past 64 KB puts 3 bytes at FFFEh, so its end is 10001h, one beyond the limit. The
  // fix data 50h calls for a displacement word, of which only the byte 12h is there.
  return {
      {"end inside the length", b({0x80, 0x05}), 1, "\nFatal error: Premature end of object file\n\n", ""},
      {"end inside the contents", b({0x80, 0x05, 0x00, 0x03, 'a'}), 1,
       "\nFatal error: Premature end of object file\n\n", ""},
      {"record length 0", b({0x8A, 0x00, 0x00}), 1,
       "\nFatal error: Malformed record (type 8a at file offset 0h)\n", ""},
      {"name past the end", mod(Bytes{}, [](Module& m) { m.rec(0x96, b({5, 'a', 'b'})); }), 1,
       "\nFatal error: Malformed record (type 96 at file offset 0h)\n", ""},
      {"empty THEADR", mod(Bytes{}, [](Module& m) { m.rec(0x80, {}); }), 1, "Malformed record (type 80 at file offset 0h)\n",
       ""},
      {"short SEGDEF", mod(Bytes{}, [](Module& m) { m.rec(0x98, b({0x28, 0, 0})); }), 1,
       "Malformed record (type 98 at file offset 0h)\n", ""},
      {"short LEDATA", mod(segments(), [](Module& m) { m.rec(0xA0, b({1, 0})); }), 1, "Malformed record (type a0", ""},
      {"LEDATA past 64 KB", mod(segments(), [](Module& m) { m.ledata(1, 0xFFFE, b({1, 2, 3})); }), 1,
       "Malformed record (type a0", ""},
      {"LEDATA of segment 0", mod(segments(), [](Module& m) { m.ledata(0, 0, b({1})); }), 1, "",
       "Assertion failure: 'segidx != 0 && segidx <= segmenttop' on line"},
      {"LIDATA of segment 2", mod(segments(), [](Module& m) { m.rec(0xA2, b({2, 0, 0})); }), 1, "",
       "'segidx != 0 && segidx <= segmenttop'"},
      {"PUBDEF of segment 5", mod(segments(), [](Module& m) { m.pubdef(0, 5, {{"P", 0}}); }), 1, "",
       "Assertion failure: 'segidx <= segmenttop' on line"},
      {"PUBDEF entry without offset", mod(segments(), [](Module& m) { m.rec(0x90, b({0, 1, 1, 'P', 0})); }), 1,
       "Malformed record (type 90", ""},
      {"FIXUP without its fix data", mod(segments(), [](Module& m) { m.fixupp(b({0xC4, 0x00})); }), 1,
       "Malformed record (type 9c", ""},
      {"FIXUP without its displacement", mod(segments(), [](Module& m) { m.fixupp(b({0xC4, 0x00, 0x50, 1, 0x12})); }),
       1, "Malformed record (type 9c", ""},
      {"THREAD without its index", mod(segments(), [](Module& m) { m.fixupp(b({0x00})); }), 1,
       "Malformed record (type 9c", ""},
      {"GRPDEF descriptor without index", mod(segments(), [](Module& m) { m.rec(0x9A, b({1, 0xFF})); }), 1,
       "Malformed record (type 9a", ""},
      {"COMDEF without its length", mod(Bytes{}, [](Module& m) { m.rec(0xB0, name("C") + b({0, 0x61, 0x81, 0})); }), 1,
       "Malformed record (type b0", ""},
  };
}

TEST(Driver, MalformedObjectFiles) {
  Scratch s;
  for (const Malformed& c : malformed_cases()) {
    // The same file is overwritten for each case, so the description is what identifies a failure.
    write_file(s.dir / "bad.obj", c.bytes);
    auto r = s.run({"bad"});
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << c.what << ": " << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << ": " << r.err;
  }
}

TEST(Driver, LinesWrittenBeforeAnErrorStay) {
  Module m{segments()};
  m.extdef({{"E"}});
  // The type byte of another EXTDEF and half of its length field, so reading stops after two
  // complete declarations.
  m.raw(b({0x8C, 0x10}));
  Scratch s;
  write_file(s.dir / "cut.obj", m.bytes);
  auto r = s.run({"cut"});
  EXPECT_EQ(r.status, 1);
  // The segment and extrn lines must come out ahead of the error: output that is still buffered
  // has to be written before the program ends.
  EXPECT_EQ(r.out, "S\tsegment byte public 'C'\n\textrn\tE\n\nFatal error: Premature end of object file\n\n");
}

}  // namespace
