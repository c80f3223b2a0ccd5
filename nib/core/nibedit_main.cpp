// nibedit: the editor itself. Users start it through the launcher `nib`;
// started by hand it runs without a launcher.
#include "nib/core/editor.h"
#include "nib/core/headless.h"
#include "nib/core/program_info.h"

int main(int argc, char** argv) {
  if (nib::print_program_info("nibedit", argc - 1, argv + 1)) return nib::kExitNormal;
  if (nib::headless_setup() < 0) return nib::kExitStartFailed;
  if (!nib::start_editor(argc - 1, argv + 1)) return nib::kExitStartFailed;
  nib::main_loop();
}
