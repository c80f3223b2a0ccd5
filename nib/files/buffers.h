// The five edit buffers' operations: switching, resetting, abandoning,
// comparing, remembering each buffer's file and cursor place in the
// settings, and closing every buffer before the editor ends or hands over
// to a tool. The record itself is in nib/base/edit_buffer.h.
#pragma once

#include "nib/base/command_codes.h"  // the commands of the functions below
#include "nib/base/edit_buffer.h"
#include "nib/text/text_store.h"  // reset_buffer

namespace nib {

// Stores the current buffer in its slot and makes buffer i current, then
// redraws the status line and places the cursor at its goal column; the
// caller redraws the window. 0, or -1 when i is outside 0..4 (nothing
// changes, nothing is shown).
int select_buffer(int i);

// reset_buffer, then clears the text window (File Abort). Returns 1.
int abandon_buffer();

// Stores the current buffer's cursor place (text column, 0-based line) and
// file name as entry i of settings.buffer_places and buffer_files. The
// caller has selected buffer i; i outside 0..4 does nothing.
void record_buffer(int i);

// Compares, character by character, the other buffer from its cursor with
// the current buffer from its cursor, and moves both cursors to the first
// difference. 1 when the other buffer ran out first; 0 at a difference, or
// after an interruption (message 39 or 86 shown, no cursor moved); -1 when
// other is outside 0..4 or is the current buffer (nothing shown).
int compare_buffers(int other);

// Saves or abandons every buffer and records each file and cursor place in
// the settings, for CMD_SAVE_ALL, CMD_SAVE_EXIT, CMD_CONFIGURE, CMD_EXIT,
// CMD_DEBUG and CMD_MAKE, after the tool request the exit sequence makes
// first (close_for_exit, nib/core/editor.h). 1 when the sequence ran to its
// end: the caller ends the program (for CMD_SAVE_ALL editing goes on; for
// CMD_DEBUG the debugger request comes next). 0 when it stopped early (a
// failed save, a refused question, or for CMD_SAVE_EXIT another modified
// buffer now on the screen): editing goes on, the user has been told or has
// answered.
int close_buffers(int command);

}  // namespace nib
