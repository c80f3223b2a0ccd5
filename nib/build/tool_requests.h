// STAND-IN until the build commands exist: the tool requests of the exit
// sequence (Make's before the buffers are closed, Debug's after). Both answer "cancelled" unless a test says
// otherwise.
#pragma once

namespace nib {

// Make: asks for the makefile and hands MAKE to the launcher. 0 when the
// request was written, -1 when cancelled or failed (the user was told).
int make_request();

// Debug: asks for the debugger flags and program parameters and writes the
// debugger run into the launcher area. 0 when written, -1 otherwise.
int debug_request();

// Test hook: the result the next requests give (until changed).
void close_standin_answers(int make_result, int debug_result);

}  // namespace nib
