// One program of the tool chain, chosen by NIB_TOOL when it is built.
#include <cstring>

#include "nib/toolchain/tools.h"

// Hands the arguments unchanged to one tool's function and returns its result as the exit code.
// The choice hangs on NIB_TOOL alone, not on argv[0]; a name that matches none of the tests starts
// the debugger.
int main(int argc, char** argv) {
  using namespace nib::toolchain;
  const char* tool = NIB_TOOL;
  if (std::strcmp(tool, "qcc1") == 0 || std::strcmp(tool, "qcc1b") == 0) return first_pass(argc, argv, false);
  if (std::strcmp(tool, "qccpp1") == 0) return first_pass(argc, argv, true);
  if (std::strcmp(tool, "qcc2") == 0 || std::strcmp(tool, "qcc2b") == 0) return second_pass(argc, argv);
  if (std::strcmp(tool, "qcg") == 0) return optimiser(argc, argv);
  if (std::strcmp(tool, "qlink") == 0 || std::strcmp(tool, "link") == 0) return linker(argc, argv);
  if (std::strcmp(tool, "exe2bin") == 0) return exe2bin(argc, argv);
  return debugger(argc, argv);
}
