// The tool chain's programs one after another as Compile runs them, on DOS
// names of host files: the passes, the link, EXE2BIN, and QDBX without a
// debugger.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Standard error is folded into the same pipe, so a failed assertion can print the tool's own
// message. The status is the exit code, or -1 when the program was ended by a signal.
std::string run(const std::string& command, int* status) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The pipe is read to its end first; pclose then waits for the command and gives the wait status
  // that the macros below take apart.
  const int s = pclose(p);
  *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

std::string tool(const char* name) { return std::string(TOOL_DIR) + "/" + name; }

// The words of a command line, each quoted for the shell.
std::string line(std::initializer_list<std::string> words) {
  // Single quotes keep the shell from acting on the backslashes of DOS names and on a bare ";". A
  // word must not itself hold a single quote.
  std::string l;
  for (const std::string& w : words) l += " '" + w + "'";
  return l;
}

TEST(ToolChain, PassesLinkAndExe2binMakeARunningProgram) {
  char tmpl[] = "/tmp/nXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::string dos = "C:" + dir;
  // "C:/tmp/nAb" becomes "C:\TMP\NAB", while the host directory keeps its own case, so the tools
  // have to find it whatever the case.
  for (char& c : dos) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::ofstream(dir + "/prog.c") << "#include <stdio.h>\nint main(int argc, char** argv) { printf(\"ran %d\\n\", argc); }\n";
  int status = 0;
  std::string out = run(line({tool("qcc1"), dos + "\\PROG.C", "-ms", "-g", "-o" + dos + "\\prog.TMP"}), &status);
  ASSERT_EQ(status, 0) << out;
  out = run(line({tool("qcg"), dos + "\\prog", "-o" + dos + "\\prog.TMO"}), &status);
  ASSERT_EQ(status, 0) << out;
  out = run(line({tool("qcc2"), dos + "\\prog", "-S", "-o" + dos + "\\PROG"}), &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_TRUE(std::filesystem::exists(dir + "/PROG.obj"));
  // The second pass must remove the intermediate files of the two passes before it.
  EXPECT_FALSE(std::filesystem::exists(dir + "/prog.TMP"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/prog.TMO"));
  // The words of the tail "c:\kestrum\lib\ct+ PROG +c:\kestrum\lib\INT /m/li/co/NOD , PROG ,,    c:\kestrum\lib\zls ;".
  out = run(line({tool("qlink"), "c:\\kestrum\\lib\\ct+", dos + "\\PROG", "+c:\\kestrum\\lib\\INT", "/m/li/co/NOD", ",",
                  dos + "\\PROG", ",,", "c:\\kestrum\\lib\\zls", ";"}),
            &status);
  ASSERT_EQ(status, 0) << out;
  // The count includes the program's own name: "a b" gives 3, and the run without words further
  // down gives 1.
  out = run(dir + "/PROG.exe a b", &status);
  EXPECT_EQ(out, "ran 3\n");
  out = run(line({tool("exe2bin"), dos + "\\PROG.exe", dos + "\\PROG.com"}), &status);
  ASSERT_EQ(status, 0) << out;
  out = run(dir + "/PROG.com", &status);
  EXPECT_EQ(out, "ran 1\n");

  out = run(line({tool("qcc2"), dos + "\\missing", "-o" + dos + "\\X"}), &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("cannot find"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

TEST(ToolChain, QdbxSaysWhenThereIsNoDebugger) {
  int status = 0;
  // The PATH setting holds for this one command. The tool is still found because it is named by
  // its full path, but its search for gdb fails.
  const std::string out = run("PATH=/nonexistent " + tool("qdbx") + " -x", &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "QDBX: no debugger: gdb is not installed\n");
}

}  // namespace
