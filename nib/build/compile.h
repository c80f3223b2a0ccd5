// Compile: the compiler passes, the optimiser, MAKE, the linker and EXE2BIN
// run one after another under the hook, each command line shown on the
// bottom row; the first pass compiles the buffer's text as it is, and stops
// at its first error with the cursor there; after a link the program can be
// run.
#pragma once

#include <string>
#include <vector>

namespace nib {

// How a tool is started: its name and command tail; the exit code, or -1
// when it cannot be started. The default finds the program (the shipped
// tool chain's directory, then the DOS program search) and runs it under
// the hook; tests put a recorder here.
struct ToolStarter {
  int (*start)(const char* name, const std::string& tail);
  void reset();
};
extern ToolStarter tool_starter;

// The build state, the compiler messages and how tools are started, as at
// start-up.
void reset_build();

// CMD_COMPILE.
int compile_command();

// The tool sequence for the build state parse_compiler_flags and Compile
// made: ends at the first tool that fails. 1 when every tool ran.
int run_build_tools();

// Runs the tool named by message `name_id` with `args` (joined by single
// blanks into its command tail, at most 127 characters), showing `shown`
// (or "NAME ARG1 ARG2" when empty) on the bottom row first. capture: the
// first pass (its source served, its output parsed). 1 on success; 0 after
// message 54 (it could not be started) or 55 (it failed), or after the user
// stopped at a compiler message.
int run_tool(int name_id, const std::vector<std::string>& args, bool capture, const std::string& shown = "");

// The source class of the current buffer's file: 0 .c, 1 .cpp, 2 .asm, 3
// anything else (or no file).
int source_class_of_buffer();

}  // namespace nib
