// unweave --nasm as users run it: what reaches the NASM source besides the
// source itself, and how errors still show. The round trip through NASM is
// nasm_roundtrip.py.
#include <gtest/gtest.h>

#include "omf_builder.h"
#include "run_unweave.h"

namespace {

using namespace omf;
using unweave_test::Scratch;
using unweave_test::write_file;

Module small_code(bool lines) {
  Module m;
  m.theadr("x.c");
  m.lnames({"_TEXT", "CODE"});
  m.segdef(1 << 5 | 2 << 2, 1, 1, 2);
  m.pubdef(0, 1, {{"_main", 0}});
  m.ledata(1, 0, b({0xC3}));
  if (lines) m.linnum({{1, 0}});
  return m;
}

// Every line NASM reads must be a directive, a label, an instruction or a
// comment: nothing of the listing's declarations or messages gets in.
TEST(NasmDriver, WritesOnlySourceNasmReads) {
  Scratch s;
  write_file(s.dir / "x.obj", small_code(true).bytes);
  auto r = s.run({"--nasm", "x"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("done reading"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\tpublic\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; Can't open source file 'x.c'\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tglobal\t_main\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("_main:\n\tret\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; the module round-trips\n"), std::string::npos) << r.out;
}

// A name may hold any byte: a line break in a public, an external, a
// segment or the module's source name must not end the comment or the label
// it stands in and make the rest of the name a line of the source.
TEST(NasmDriver, ALineBreakInANameStaysInItsLine) {
  Module m;
  m.theadr("x\n\tdb 1\n.c");
  m.lnames({"_TE\nXT", "CODE"});
  m.segdef(1 << 5 | 2 << 2, 1, 1, 2);
  m.pubdef(0, 1, {{"a\n\tdb 2\n", 0}});
  m.extdef({{"e\r\n\tdb 3"}});
  m.ledata(1, 0, b({0xC3}));
  m.linnum({{1, 0}});
  Scratch s;
  write_file(s.dir / "x.obj", m.bytes);
  auto r = s.run({"--nasm", "x"});
  EXPECT_EQ(r.status, 0);
  for (const char* injected : {"\n\tdb 1", "\n\tdb 2", "\n\tdb 3", "\nXT", "\r"})
    EXPECT_EQ(r.out.find(injected), std::string::npos) << injected << " in\n" << r.out;
  EXPECT_NE(r.out.find("a!!db 2!:\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; the module does not round-trip\n"), std::string::npos) << r.out;
}

TEST(NasmDriver, SourceLinesBecomeComments) {
  Scratch s;
  write_file(s.dir / "x.obj", small_code(true).bytes);
  write_file(s.dir / "x.c", std::string("int main() { return 0; }\n"));
  auto r = s.run({"--nasm", "x"});
  EXPECT_NE(r.out.find("_main:\n;int main() { return 0; }\n\tret\n"), std::string::npos) << r.out;
}

// A public without a name names the target of two offset fixups: their
// text is empty, the operand is left out, and the instructions still come
// out alike (the second from what the first left behind).
TEST(NasmDriver, FixupsNamingAnEmptyPublicWriteAlike) {
  Scratch s;
  Module m;
  m.theadr("x.c");
  m.lnames({"_TEXT", "CODE", "_DATA", "DATA"});
  m.segdef(1 << 5 | 2 << 2, 16, 1, 2);
  m.segdef(1 << 5 | 2 << 2, 2, 3, 4);
  m.pubdef(0, 2, {{"", 0}});
  m.ledata(1, 0, b({0xB8, 0, 0, 0xB8, 0, 0, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90}));
  m.fixupp(b({0xC4, 1, 0x04, 2, 2, 0xC4, 4, 0x04, 2, 2}));
  m.ledata(2, 0, b({0, 0}));
  m.modend();
  write_file(s.dir / "x.obj", m.bytes);
  auto r = s.run({"--nasm", "x"});
  EXPECT_EQ(r.status, 0) << r.out;
  std::size_t first = r.out.find("segment _TEXT");
  ASSERT_NE(first, std::string::npos) << r.out;
  std::size_t line = r.out.find('\n', first) + 1;
  std::size_t next = r.out.find('\n', line) + 1;
  std::string a = r.out.substr(line, next - line);
  EXPECT_EQ(r.out.substr(next, a.size()), a) << r.out;
  EXPECT_NE(r.out.find("; the module does not round-trip\n"), std::string::npos) << r.out;
}

TEST(NasmDriver, ErrorsStillShow) {
  Scratch s;
  auto r = s.run({"--nasm"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("UNWEAVE - .OBJ to .ASM file converter\n"), std::string::npos);
  r = s.run({"--nasm", "a", "b", "c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\nFatal error: incorrect number of arguments\n");

  // The declarations written before the damage stay held back; the error does not.
  Bytes cut = small_code(false).bytes;
  cut.resize(cut.size() - 3);
  write_file(s.dir / "cut.obj", cut);
  r = s.run({"--nasm", "cut"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\nFatal error: Premature end of object file\n\n");

  Module bad = small_code(false);
  bad.rec_with_check(0x8C, name("_ext") + b({0}), 0x55);
  write_file(s.dir / "bad.obj", bad.bytes);
  r = s.run({"--nasm", "bad"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("Bad checksum: ", 0), 0u) << r.out;
}

}  // namespace
