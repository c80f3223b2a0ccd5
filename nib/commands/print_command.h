// Print: a chosen part of the buffer to the printer (nib/files/dos_command.h).
#pragma once

namespace nib {

// CMD_PRINT: the part-of-buffer list (Tag first), then print_range of the
// part; the cursor goes back where it was. 1 after printing, else the
// chooser's result (0 or less: nothing chosen).
int print_command();

}  // namespace nib
