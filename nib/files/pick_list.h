// The wildcard pick list: the names a pattern matches, shown over the text
// window for the user to choose one with the keys or the mouse.
#pragma once

#include <cstdint>

#include "nib/files/files_state.h"

namespace nib {

// Whether the pick list is on the screen: files_state.pick_list_shown
// (nib/files/files_state.h).

// Lists the files the pattern in `input` (80 bytes) matches, lower-cased in
// the order DOS finds them, as many as the text window holds, and lets the
// user choose one: Enter chooses the highlighted name, space / Right and
// Left / Backspace step through the names, Up and Down move a row, Home and
// End of the line and the window's top and bottom jump; a click chooses the
// name under it, a click above the list leaves it. On a choice the pattern's
// directory and the name are written back into `input`; the length. -1 when
// the user left the list (Esc, a click above it, an interruption); 0 after
// message 11 "Cannot find file" when nothing matched.
int pick_file(char* input);

// Clears the text window and draws every name of the list, the highlighted
// one in the block colour. The number of names drawn.
int draw_pick_list();

}  // namespace nib
