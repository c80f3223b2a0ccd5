// STAND-INS for the parts of the editor that later work builds: start-up,
// the main loop and shutdown call them where the real ones will be called,
// so that replacing a stand-in is deleting it here. Each does the least the
// editor needs to start, show its top line, read keys and end.
#pragma once

#include "nib/platform/keycode.h"
#include "nib/screen/key_input.h"
#include "nib/screen/reserved_rows.h"  // the line kinds start-up fills

namespace nib {

// Key input: install_handlers makes Ctrl-Break (SIGINT, Ctrl-\) only raise
// the interrupt flag; remove_handlers undoes it. (No mouse yet.)
void install_handlers();
void remove_handlers();
// Clears the key layer's prefix state (nothing to clear yet).
void clear_key_prefix();
// get_input and wait_key (declared in nib/screen/key_input.h): a pushed
// command value first, then the key a redraw pass kept in pending_key, else
// a key from the keyboard (the status line is brought up to date before
// waiting for one). A character (32-255) as itself; Esc outside the main
// loop INPUT_CANCEL; a control or extended key as the negated command the
// key map binds it to, except that inside a menu (menu_depth not 0) a key
// that opens a menu (51-60) or selects a buffer (125-129) is pushed and
// INPUT_CANCEL returned, so the menu or prompt closes and the command runs
// after it. An unbound key is read over.
// A key waiting on the keyboard, or 0 (no wait).
KeyCode poll_key();
// Pushes a command value (up to 8) that get_input returns before any key.
void defer_input(int value);

// Menus: set up the menu system (nothing to set up yet).
void init_menus();

// Text window: builds the tab ruler's text (nothing yet).
void build_ruler();

// Typing: a character typed in the text (ignored yet).
void type_char(int c);

// Dispatcher: runs command `code` (1-61 low, the rest high). Only the exit
// commands (6, 7, 8, 9, 19) do something yet; the rest do nothing. The
// result callers ignore except the menus.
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
