// What `nib --help` and `nib --version` (and the same for nibedit) print:
// the only options; every other argument, one starting with '-' too, is a
// file name.
#pragma once

namespace nib {

// When an argument is "--help" or "--version" (the first such one counts),
// prints the usage summary or the version of `program` on standard output
// and answers 1: the program then ends with exit code 0. Otherwise 0.
int print_program_info(const char* program, int argc, const char* const* argv);

}  // namespace nib
