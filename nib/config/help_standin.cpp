// STAND-IN until the help viewer is built: it waits for a key.
#include "nib/config/help_standin.h"

#include "nib/screen/key_input.h"

namespace nib {

int show_help(int) {
  wait_key();
  return 1;
}

}  // namespace nib
