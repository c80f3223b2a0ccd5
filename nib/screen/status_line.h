// The status line (offset, line, column, macro indicator, mode words, file
// name, buffer digit) and clearing the text window.
#pragma once

namespace nib {

// Composes the status line from the current buffer and the settings and
// redraws the reserved rows. Does nothing while pending_key is set (a key is
// waiting, or output is held back).
void update_status();

// Draws the status line's text now, while status_enabled is set, clearing
// the rest of its row; the hardware cursor goes back to the edit cursor.
void draw_status_now();

// Selects the normal text colour and clears the text window.
void clear_text_window();

}  // namespace nib
