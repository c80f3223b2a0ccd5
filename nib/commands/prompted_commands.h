// The commands whose whole behaviour lives in the dispatcher: the File
// commands' dialogue, Graphic, the sequence number, margins and tab width,
// Update, the prompted mark and macro numbers and deleting a chosen part. Each takes its command code and answers 1 when it ran,
// 0 when it was cancelled or did nothing; whatever went wrong has been
// shown.
#pragma once

#include <cstdint>

#include "nib/commands/commands_state.h"

namespace nib {

// The sequence number of seQ and Setseq and the code Graphic offers are
// commands_state's (nib/commands/commands_state.h).

int save_command(int code);        // 1: save_buffer, keep editing
int edit_file_command(int code);   // 2: "File to edit"; save and empty the buffer; load the name (if any)
int read_file_command(int code);   // 4: "File to read"; insert the file at the cursor
int write_part_command(int code);  // 5: "File to write"; write a chosen part
int graphic_command(int code);     // 12: "ASCII character to insert" 1-255 but 9, 10, 13, 26; typed
int seq_insert_command(int code);  // 13: the number inserted at the cursor, then one more
int seq_set_command(int code);     // 14: "Set sequence number to" 0 or more
int margin_command(int code);      // 32, 33: "Left margin", "Right margin" (typed 1-based)
int tab_width_command(int code);   // 34: "Tab width" 1-40, else 8; the window follows
int delete_part_command(int code); // 55: a chosen part into the deletion buffer; a list left sideways answers
                                   // the chooser's MENU_GO_RIGHT or MENU_GO_LEFT
int update_command(int code);      // 62: reserved rows and the whole window redrawn at once
int numbered_command(int code);    // 63, 73 "Mark number" 1-9; 130, 141 "Macro number" 0-9; then that code

}  // namespace nib
