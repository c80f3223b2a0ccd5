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

// SIGTERM, SIGHUP (the terminal closed) and SIGQUIT end the editor, but
// never inside the handler: it only records the signal. Long operations
// see it through their interrupt check and stop as after a break; the key
// waits and the console key wait call check_termination, which runs the
// hook (the editor's emergency exit: terminal back, unsaved text into
// recovery files, end) in the main flow, between operations.
// The Ctrl-\ key is no signal here (raw mode): it stays the break key.
// SIGXFSZ is ignored: a write past the file-size limit fails like one to a
// full disk. install answers 1, or 0 when the host refused one of them.
int termination_handlers_install();
void set_termination_hook(void (*hook)(int signal));
int termination_signal();  // the signal that asks the editor to end, 0 when none
// Runs the hook when a signal is pending and the hook is not running yet;
// the hook does not return. Otherwise returns at once.
void check_termination();
// Waits up to wait_ms (-1: as long as it takes) for `fd` to be readable,
// and no longer than until a termination signal is pending (without the
// race of a signal arriving just before the wait). `wake_fd`, when given,
// ends the wait too when it is readable. 1 `fd` readable (or hung up); 2
// only `wake_fd` readable; 0 neither (time out, a signal); -1 the host
// refused.
int wait_readable(int fd, int wait_ms, int wake_fd = -1);

}  // namespace nib
