// The tool chain's programs, each a `main` of its own (tool_main.cpp):
// the first passes compile with the host C or C++ compiler, the second
// passes and the optimiser pass the object on, the linkers link with the
// host compiler, EXE2BIN makes the .com, QDBX runs the host debugger.
// Memory models and the other 8086 options are accepted and ignored.
#pragma once

namespace nib::toolchain {

int first_pass(int argc, char** argv, bool cpp);  // QCC1, QCC1B (C), QCCPP1 (C++)
int second_pass(int argc, char** argv);          // QCC2, QCC2B
int optimiser(int argc, char** argv);            // QCG
int linker(int argc, char** argv);               // QLINK, LINK
int exe2bin(int argc, char** argv);
int debugger(int argc, char** argv);             // QDBX

}  // namespace nib::toolchain
