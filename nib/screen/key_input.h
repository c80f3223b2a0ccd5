// Key input: every key the editor acts on passes through get_input, which
// reads the keyboard (or a key-log replay, or a macro being played back),
// turns the raw key into an input value through the key map, hands it to
// macro recording, and does pending screen work while the user is idle. Also
// the interruption poll of long operations and the break handlers.
//
// Input values (get_input, translate_key): 1-255 a character; -1 to -152 the
// negated command code bound to the key; INPUT_CANCEL; INPUT_MOUSE_CANCEL;
// INPUT_NOTHING (an unbound key, or an idle step of macro playback: read
// again).
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/input_values.h"
#include "nib/platform/keycode.h"
#include "nib/screen/screen_state.h"

namespace nib {

// The next input item in `mode`:
//   * a mode of 0 or below clears sticky_cancel; above 0 a set sticky_cancel
//     is answered at once;
//   * a deferred command is answered before anything else;
//   * an interrupt (check_interrupt answered 1: its message has been shown)
//     answers INPUT_CANCEL and sets sticky_cancel, in every mode but
//     INPUT_WAIT (which goes on waiting for Esc);
//   * while no key waits, the status line and then the pending text rows are
//     drawn; only when all is drawn does it block for a key.
// The hardware cursor stands at the edit cursor, shown unless mode is
// INPUT_MENU.
int get_input(int mode);

// The input value of raw key k in `mode`: -1 (a mouse click handled by the
// caller) INPUT_MOUSE_CANCEL; Esc in any mode but INPUT_EDIT INPUT_CANCEL; a
// control key its key map command, negated (in INPUT_MENU the letter k + 64
// instead, except for the Enter and Backspace commands); 32-255 itself; an
// extended key its key map command, negated, except that inside a menu or
// prompt (menu_depth nonzero) a menu-opening or buffer command is deferred
// and INPUT_CANCEL answered. An unbound key is INPUT_NOTHING.
int translate_key(KeyCode k, int mode);

// One raw key: poll_key answers 0 at once when none waits, wait_key blocks.
// A key-log replay, while one is open, gives its keys first; every key from
// the keyboard or the mouse is appended to a key log being written.
KeyCode poll_key();
KeyCode wait_key();
// poll_key for the drawing that looks whether a key waits (and keeps it in
// pending_key): the mouse is not asked. The mouse layer makes its keys from
// the menus' and prompts' state at the moment it is asked, so only the read
// that takes the key asks it; a key made while a command is still drawing
// would reach whatever reads next (an arrow meant for a box in a prompt).
KeyCode poll_typed_key();

// Commands waiting to be answered by get_input once the prompt or menu that
// was open when their key came has closed: screen.deferred
// (nib/screen/screen_state.h).

// Puts a command value on `deferred` (a prompt or menu closes for it and it
// runs afterwards).
void defer_input(int value);

// 1 when a Ctrl-Break or a critical error was pending: message 39 "Command
// interrupted" or 86 "Hardware error on device" has been shown (with a beep,
// waiting for Esc), macro playback and a key-log replay have been stopped,
// and the caller stops. 0 when nothing was pending (or while such a report
// is already on the screen). Also 1, with nothing shown, from the moment a
// signal asks the editor to end: every operation stops, and the next
// get_input runs the emergency exit.
int check_interrupt();

// Break handling and the mouse: install_handlers makes Ctrl-Break (Ctrl-\,
// SIGINT) only raise the interrupt flag and opens the mouse (start-up, and
// after a child program); remove_handlers gives SIGINT back and closes the
// mouse (before a child program, at exit). Device errors always raise the
// flag, also while a child runs.
void install_handlers();
void remove_handlers();

}  // namespace nib
