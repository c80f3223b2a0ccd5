// The command dispatcher: every command code from a key, a menu item or a
// macro runs here, in the part of the editor that owns it. Two tables split
// at 61, as key bindings and menus send them: 1-61 to dispatch_low, the rest
// to dispatch_high.
//
// Around every command: dispatch_low first checks the key map for damage
// (keymap_guard); both set help_topic to the command's help page while it
// runs and put the previous topic back afterwards. Before codes 1-9
// dispatch_low redraws the whole window and the status line, and before any
// code it redraws the reserved rows. A code with no action (22, 61, 153 and
// up, and the codes whose commands are not built yet) shows message 41
// "Command not implemented" and changes nothing.
#pragma once

#include "nib/base/command_codes.h"

namespace nib {

// Runs a code of the first table (0-60; 61 and anything larger counts as
// unassigned). The command's result, which only the menus look at: 1 when
// it ran, 0 when it was cancelled or did nothing (for an unassigned code
// after message 41 was shown and Esc pressed). The command has told the user
// whatever went wrong.
int dispatch_low(int code);

// Runs a code of the second table (62-152; anything larger, and anything
// below 62, counts as unassigned). Returns 1.
int dispatch_high(int code);

// Runs `code` through the table it belongs to: 0-61 dispatch_low, the rest
// dispatch_high, as the main loop and the menus do. The result of that
// table.
int dispatch_command(int code);

}  // namespace nib
