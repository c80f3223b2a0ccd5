// STAND-IN test hooks of check_interrupt (nib/screen/key_input_standin.cpp).
#pragma once

namespace nib {

// check_interrupt answers 1 on its n-th call from now (counting from 1),
// 0 otherwise; n <= 0 never interrupts.
void interrupt_on_call(int n);

}  // namespace nib
