// STAND-IN until key input is built: no Ctrl-Break is ever pending unless a
// test arranges one.
#include "nib/screen/key_input.h"
#include "nib/screen/key_input_standin.h"

namespace nib {

std::int16_t menu_depth = 0;

namespace {
int calls_until_interrupt = 0;  // 0 = never
}  // namespace

void interrupt_on_call(int n) { calls_until_interrupt = n > 0 ? n : 0; }

int check_interrupt() {
  if (calls_until_interrupt == 0) return 0;
  if (--calls_until_interrupt > 0) return 0;
  return 1;
}

}  // namespace nib
