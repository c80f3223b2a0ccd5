// A one-line edit on a row of qconfig's screen.
#pragma once

#include <string>

namespace nib::qconfig {

// Edits `text` in a field of `width` cells at row, col, at most `max`
// characters: characters type, Left, Right, Home, End, Bksp and Del edit,
// Enter takes it (true), Esc leaves it as it was (false).
bool line_edit(int row, int col, int width, int max, std::string* text);

}  // namespace nib::qconfig
