// The interrupt flag: what the PC's Ctrl-Break and critical-error handlers
// set. 0 nothing pending, 1 break (Ctrl-\ typed, or SIGINT), 2 a critical
// error (a device-level failure, EIO, that failed a DOS call). Long
// operations poll it; nothing here reports anything to the user.
#pragma once

#include <cstdint>

namespace nib {

enum InterruptKind : std::int16_t { INTERRUPT_NONE = 0, INTERRUPT_BREAK = 1, INTERRUPT_CRITICAL = 2 };

std::int16_t interrupt_flag();             // the pending interrupt, 0 when none
void set_interrupt_flag(std::int16_t v);   // raises (or with 0 clears) the flag
void clear_interrupt_flag();

// SIGINT sent to the editor sets the flag to 1 instead of ending it. The
// handler only stores into a volatile sig_atomic_t. install answers 1, or 0
// when the host refused (the flag then only follows Ctrl-\ and EIO).
int break_handler_install();
void break_handler_remove();               // the previous SIGINT action again

}  // namespace nib
