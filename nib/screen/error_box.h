// The error box: a text shown once over the bottom rows of the text window,
// below a rule of the frame's top-edge character, wrapped at word
// boundaries. The next redraw pass of the reserved rows draws it and then
// forgets it; the text redraw repaints the rows it covered.
#pragma once

namespace nib {

// Sets the text (copied; it may hold newlines, but only the first starts a
// new line: later ones show as blanks). Null clears it.
void set_error_box(const char* text);
void clear_error_box();

// 1 while a text waits to be drawn.
int error_box_pending();

// Draws the waiting text in the current attribute and forgets it.
void draw_error_box();

}  // namespace nib
