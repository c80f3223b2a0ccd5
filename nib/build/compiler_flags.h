// The build state of one Compile: what the compiler flags ask for, the
// argument strings of each tool, and the names of the files involved.
#pragma once

#include <string>

namespace nib {

// Linkers by their message ids; 0: no link.
constexpr int kNoLink = 0;

struct BuildState {
  // Rebuilt by parse_compiler_flags.
  std::string pass1_args, pass2_args, optimiser_args;  // items separated by one space
  std::string object_list;   // "+name" items, space-separated; link options appended
  std::string library_list;  // "+name.lib" items, space-separated
  std::string output_name;   // base name of the object and the program
  std::string make_arg;      // MAKE's -f option
  bool big_passes = false;
  int linker_id = 0;         // MSG_QLINK, MSG_LINK, or kNoLink
  char model_letter = 's';
  std::string model_switch;  // "-ms", "-ml", "-mlw", ...
  bool tiny = false, int_object = false, map = false, codeview = false;
  bool global_optimise = false, cpp = false, make_only = false;
  bool model_given = false, output_given = false;

  // Per compile.
  int source_class = 3;      // 0 .c, 1 .cpp, 2 .asm, 3 anything else
  std::string source_name;   // C:\SRC\PROG.C
  std::string temp_base;     // c:\tmp\prog, or prog

  // Kept across commands.
  std::string debugger_flags;  // emptied by each Compile, filled by Debug
  char program_params[80] = {};

  void reset();  // as at start-up
};
extern BuildState build_state;

// Parses `flags` into build_state (its flag fields emptied first). 1, or 0
// after the message of the first error: an unknown letter (51 with the rest
// of the flags), -c with file names (57), a second -o name (58), a second
// memory model (59).
int parse_compiler_flags(const char* flags);

// `dir` with '\' appended when it is longer than 3 characters and does not
// end in one.
std::string dir_prefix(const std::string& dir);

}  // namespace nib
