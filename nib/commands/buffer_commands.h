// The buffer commands: switching to a buffer, File Abort and cOmpare.
#pragma once

namespace nib {

// CMD_BUFFER_1 .. CMD_BUFFER_5: selects buffer code - CMD_BUFFER_1 and
// redraws the window. 1; 0 for a code outside the range.
int buffer_command(int code);

// CMD_ABORT: abandons the buffer, after question 19 "Buffer changed - y to
// confirm" when it is modified. 1 when abandoned, 0 when the answer kept it.
int abort_command();

// CMD_COMPARE: offers the other buffers (menu 14, buffer 2 first when
// buffer 1 is current) and compares the chosen one with this one. 1 after a
// comparison; 0 when cancelled, or after message 25 "Cannot compare buffer
// with itself".
int compare_command();

}  // namespace nib
