// Whether the terminal named by TERM can show the editor's screen.
#pragma once

#include <string>

namespace nib {

// 1 when the terminal type is known and can put the cursor anywhere; else 0
// and *why holds the first line of the refusal ("The terminal type "dumb"
// cannot move the cursor;\n"). Asked before the screen is taken, so a
// refusal leaves the terminal as it was.
int term_type_usable(std::string* why);

}  // namespace nib
