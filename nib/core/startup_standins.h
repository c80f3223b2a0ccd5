// STAND-INS for the parts of the editor that later work builds: start-up,
// the main loop and shutdown call them where the real ones will be called,
// so that replacing a stand-in is deleting it here. Each does the least the
// editor needs to start, show its top line, read keys and end.
#pragma once

#include "nib/platform/keycode.h"
#include "nib/screen/key_input.h"

namespace nib {

// Message table (messages and prompts): the text of message `id`; only the
// texts start-up, shutdown and the launcher use are here, "" for the rest.
const char* message_text(int id);

// Messages: message a, a blank, then s on the message line, without waiting.
void show_message_with(int a, const char* s);

// Key input: install_handlers makes Ctrl-Break (SIGINT, Ctrl-\) only raise
// the interrupt flag; remove_handlers undoes it. (No mouse yet.)
void install_handlers();
void remove_handlers();
// Clears the key layer's prefix state (nothing to clear yet).
void clear_key_prefix();
// get_input and wait_key (declared in nib/screen/key_input.h): a character
// (32-255) as itself, a control or extended key as the negated command the
// key map binds it to, 0 for an unbound key; blocks until a key comes.

// Menus: set up the menu system (nothing to set up yet).
void init_menus();

// Reserved rows: the text of line kind `kind` (up to 80 characters),
// marking a kind for drawing, and drawing the marked kinds that own a row
// (only the menu bar / banner line is drawn yet). redraw_lines answers 1.
void set_line_text(int kind, const char* text);
void touch_line(int kind);
int redraw_lines();

// Text window: builds the tab ruler's text (nothing yet).
void build_ruler();

// Typing: a character typed in the text (ignored yet).
void type_char(int c);

// Dispatcher: runs command `code` (1-61 low, the rest high). Only the exit
// commands (6, 7, 8, 9, 19) do something yet; the rest do nothing. The
// result callers ignore except the menus.
int dispatch_low(int code);
int dispatch_high(int code);

// Key log and macro replay files: closes them (none can be open yet).
void close_key_logs();

}  // namespace nib
