// The first pass's translation of the host compiler's diagnostics, on what
// gcc and g++ really print for small broken sources (LC_ALL=C,
// -fdiagnostics-plain-output -fdiagnostics-column-unit=byte, -Wall), and the
// first pass run on a broken source.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "nib/toolchain/diagnostics.h"

namespace nib::toolchain {
namespace {

using Lines = std::vector<std::string>;

// One call of the translator. The source is passed separately because the echoed lines come from
// it, and the result is compared as a whole, so blank lines and order count.
struct Case {
  const char* what;
  std::string source;
  std::string output;  // as the host compiler printed it for the file "t.c"
  Lines expected;
};

const std::string kName = "C:\\SRC\\T.C";

// An error or warning in the main source becomes four lines: a blank, the source line, a caret and
// the message. Columns count from 1, so t.c:2:5 puts four spaces before the caret. A note becomes
// a single line starting with "It: note:". For hdr.h, whose text is not passed in, the bare
// position "hdr.h:1:" stands where the source line and caret would be. Lines that are not
// diagnostics pass through, with t.c replaced by the given name.
TEST(Diagnostics, RealHostCompilerOutput) {
  const Case cases[] = {
      {"an error, its note, a second error and a warning",
       "int f(int);\nint f(long x) { return x; }\nint main(void) {\n  int unused;\n  return f(1)\n}\n",
       "t.c:2:5: error: conflicting types for 'f'; have 'int(long int)'\n"
       "t.c:1:5: note: previous declaration of 'f' with type 'int(int)'\n"
       "t.c: In function 'main':\n"
       "t.c:5:14: error: expected ';' before '}' token\n"
       "t.c:4:7: warning: unused variable 'unused' [-Wunused-variable]\n",
       {"", "int f(long x) { return x; }", "    ^",
        "\"C:\\SRC\\T.C\", line 2: Syntax error: conflicting types for 'f'; have 'int(long int)'",
        "It: note: line 1: previous declaration of 'f' with type 'int(int)'",
        "C:\\SRC\\T.C: In function 'main':",
        "", "  return f(1)", "             ^", "\"C:\\SRC\\T.C\", line 5: Syntax error: expected ';' before '}' token",
        "", "  int unused;", "      ^", "\"C:\\SRC\\T.C\", line 4: Warning: unused variable 'unused' [-Wunused-variable]"}},
      {"a missing header (a fatal error) and the compiler's last words",
       "#include \"missing.h\"\n",
       "t.c:1:10: fatal error: missing.h: No such file or directory\ncompilation terminated.\n",
       {"", "#include \"missing.h\"", "         ^",
        "\"C:\\SRC\\T.C\", line 1: Syntax error: missing.h: No such file or directory", "compilation terminated."}},
      {"an error in an included header keeps its name",
       "#include \"hdr.h\"\nint main(void) { return 0; }\n",
       "In file included from t.c:1:\n"
       "hdr.h:1:12: error: expected declaration specifiers or '...' before ';' token\n"
       "t.c:2:16: error: expected ';', ',' or ')' before '{' token\n",
       {"In file included from C:\\SRC\\T.C:1:", "", "hdr.h:1:",
        "\"hdr.h\", line 1: Syntax error: expected declaration specifiers or '...' before ';' token",
        "", "int main(void) { return 0; }", "               ^",
        "\"C:\\SRC\\T.C\", line 2: Syntax error: expected ';', ',' or ')' before '{' token"}},
      {"g++: two errors on one line, the second with a note",
       "struct A { void f(); };\nint main() { A a; a.g(); std::string s; }\n",
       "t.c: In function 'int main()':\n"
       "t.c:2:21: error: 'struct A' has no member named 'g'\n"
       "t.c:2:31: error: 'string' is not a member of 'std'\n"
       "t.c:2:31: note: 'std::string' is defined in header '<string>'; did you forget to '#include <string>'?\n",
       {"C:\\SRC\\T.C: In function 'int main()':", "", "int main() { A a; a.g(); std::string s; }",
        std::string(20, ' ') + "^", "\"C:\\SRC\\T.C\", line 2: Syntax error: 'struct A' has no member named 'g'", "",
        "int main() { A a; a.g(); std::string s; }", std::string(30, ' ') + "^",
        "\"C:\\SRC\\T.C\", line 2: Syntax error: 'string' is not a member of 'std'",
        "It: note: line 2: 'std::string' is defined in header '<string>'; did you forget to '#include <string>'?"}},
  };
  for (const Case& c : cases) EXPECT_EQ(translate_diagnostics(c.output, "t.c", kName, c.source), c.expected) << c.what;
}

// An echoed source line that starts like a note or a quoted file name could be taken for a
// message, so it gets a bar and a space in front.
TEST(Diagnostics, SourceLinesThatWouldReadAsMessagePartsAreMarked) {
  const Lines got = translate_diagnostics("t.c:1:1: error: x\nt.c:2:1: error: y\n", "t.c", kName,
                                          "It is here;\n\"a\", line 2: Warning: b\n");
  // Each diagnostic takes four lines, so the echoes are at index 1 and, for the second one, 4 + 1
  // = 5.
  EXPECT_EQ(got[1], "| It is here;");
  EXPECT_EQ(got[5], "| \"a\", line 2: Warning: b");
}

// The 400 characters arrive by three routes: in a message, in a line that is no diagnostic and in
// the echoed source line. Each must be cut on its own.
TEST(Diagnostics, LinesAreCutTo255Characters) {
  const std::string text(400, 'z');
  for (const std::string& l : translate_diagnostics("t.c:1:1: error: " + text + "\n" + text + "\n", "t.c", kName,
                                                    text + "\n"))
    EXPECT_LE(l.size(), kMessageLineMax);
}

// The first pass itself, on a file of the host, with the host's gcc.
TEST(FirstPass, CompilesWithTheHostCompilerAndWritesMessageLines) {
  // mkdtemp writes the final name into its argument, so this must be a writable array and not a
  // string literal.
  char dir_template[] = "/tmp/nib_qcc1_XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the compiler reads it.
  std::ofstream(dir + "/bad.c") << "int main(void) {\n  return x;\n}\n";
  std::ofstream(dir + "/good.c") << "int main(void) { return 0; }\n";
  // Appends what the pass writes to standard output and returns the wait status from pclose, not
  // the plain exit code: an exit code of 1 arrives as 256 on Linux. The callers therefore compare
  // it only with zero.
  auto run = [&](const std::string& name, std::string* out) {
    const std::string command = std::string(QCC1_PATH) + " " + dir + "/" + name + " -ml -g -o" + dir + "/out.TMP";
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
    return pclose(p);
  };
  std::string out;
  EXPECT_NE(run("bad.c", &out), 0);
  // The x is at column 10, hence nine spaces before the caret. Searching for a part of the output
  // leaves room for other lines around it and for whatever wording follows "undeclared".
  EXPECT_NE(out.find("  return x;\n         ^\n\"" + dir + "/bad.c\", line 2: Syntax error: 'x' undeclared"),
            std::string::npos)
      << out;
  // The lambda appends, so without this the messages of bad.c would fail the check for empty
  // output below.
  out.clear();
  EXPECT_EQ(run("good.c", &out), 0) << out;
  EXPECT_EQ(out, "");
  std::ifstream object(dir + "/out.TMP", std::ios::binary);
  // Zeroed so that a missing or short object file fails the comparison instead of reading
  // uninitialised bytes.
  char magic[4] = {};
  object.read(magic, 4);
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape.
  EXPECT_EQ(std::string(magic, 4), "\x7f" "ELF");
  // EXPECT failures do not end the test, so the directory is removed after a failed check as well.
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
}  // namespace nib::toolchain
