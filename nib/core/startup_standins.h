// STAND-INS for the parts of the editor that later work builds: start-up,
// the main loop and shutdown call them where the real ones will be called,
// so that replacing a stand-in is deleting it here. Each does the least the
// editor needs to start, show its top line, read keys and end.
#pragma once

#include "nib/platform/keycode.h"
#include "nib/screen/key_input.h"
#include "nib/screen/reserved_rows.h"  // the line kinds start-up fills

namespace nib {

// Clears the key layer's prefix state (nothing to clear yet).
void clear_key_prefix();

// Typing: a character typed in the text (ignored yet).
void type_char(int c);

// Dispatcher: runs command `code` (1-61 low, the rest high). Only the exit
// commands (6, 7, 8, 9, 19), the menu-opening commands (48-54, 56-60), the
// movement commands of the text window (37, 98-111, 113, 114) and the block
// marks (84, 85: the mark at the cursor, the window redrawn) do something
// yet; the rest do nothing. The result callers ignore except the menus.
int dispatch_low(int code);
int dispatch_high(int code);

// Loading files: the file name input the File prompts share, and loading
// `name` into the current (empty) buffer: its text with CRs dropped and
// ending at a ^Z; the buffer's file_name becomes the full lower-case DOS path;
// a file that does not exist yet is a new file. Answers has_file.
extern char file_input[80];
int load_file(const char* name);

// Key log and macro replay files: closes them (none can be open yet).
void close_key_logs();

}  // namespace nib
