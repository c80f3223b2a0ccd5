// The editor's program entry: start-up in its fixed order, the main loop
// that feeds every key to the dispatcher, the key map guard, and the one
// exit path (to the shell, or to the launcher that runs a program and starts
// the editor again).
#pragma once

#include <cstdint>

// What start-up sets up on the screen: the colour table, the bar mode, the
// message row and the reserved rows.
#include "nib/screen/colours.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"

namespace nib {

// How exit_editor leaves: mode 0 for Exit and Save-and-exit, 1 for Make, 2
// for Configure.
enum ExitMode : int { EXIT_TO_DOS = 0, EXIT_FOR_MAKE = 1, EXIT_FOR_CONFIGURE = 2 };

// Exit codes of nibedit.
constexpr int kExitNormal = 0;
constexpr int kExitStartFailed = 1;  // no text store, or a terminal the editor cannot use

// The core's state: one record, so start-up and the tests begin from the
// same values.
struct CoreState {
  int stored_message_row = 1;  // the message kind's row as the settings hold it

  void reset() { *this = CoreState{}; }
};
extern CoreState core_state;

// Every layer's state back to its start values, from the ground up: the
// screen (with the menus' view and the mouse layer), the text, files,
// menus, commands (the macros' and the key log's, whose open files are
// closed), configuration (the help viewer's, whose file is closed) and the
// core; the printer, when open, is closed. The settings, the buffers
// and the text store's memory are left alone: the settings are loaded (or
// set by a test), the buffers belong to store_init and store_release.
// Start-up does it first; the tests' fixtures do it instead of clearing
// fields by hand.
void reset_editor_state();

// Installs the parts above the screen into its hooks (nib/screen/hooks.h,
// nib/screen/key_taps.h): the dispatcher as run_command, the text window's
// drawing and cursor placing, the taps of keyboard macros and the key log,
// the help viewer. Start-up does it first;
// tests that run commands through the hooks do it too.
void install_hooks();

// Start-up, steps 1 to 14, with the command-line arguments after the
// program name (file names, each optionally ending in +line). 1 when the
// editor is ready for main_loop; 0 when it cannot run (the display could not
// be opened, or the text store not set up): the user has been told, the
// screen is given back, and the program ends with kExitStartFailed.
int start_editor(int argc, const char* const* argv);

// Reads input items forever and hands each to typing or the dispatcher.
// Never returns: the program ends in exit_editor.
[[noreturn]] void main_loop();

// Takes the copy of the key map's first 287 entries that keymap_guard
// compares with (start-up, right after the settings are loaded).
void keymap_take_copy();

// Compares the key map with the copy taken at start-up; at a difference
// shows " : Press any key  BADBUF ERROR" with two bells and waits for a key,
// then lets the command go on.
void keymap_guard();

// The closing the exit commands start with: the tool request some of them
// make first (Save and exit saves the buffer, Configure and Make hand their
// request to the launcher), every buffer closed (close_buffers), then for
// Debug its request. 1 when the sequence ran to its end; 0 when it stopped
// early (a cancelled or failed request, or close_buffers stopped), and for
// a command that is none of these.
int close_for_exit(int command);

// The shutdown shared by the exit commands (6 stops after closing the
// buffers). Returns when closing the buffers stopped (a failed save, an
// answer other than y or q, another modified buffer for command 7) or for
// command 6: editing goes on, the user has been told or has answered.
// Otherwise saves the settings with the remembered files, gives the screen
// back and ends the program with exit code 0.
void exit_editor(int command, int mode);

// Commands 6, 7, 8, 9 and 19: exit_editor in the code's mode. 1 for Save
// all, which comes back after doing its work; else 0, when editing goes on.
int exit_command(int code);

}  // namespace nib
