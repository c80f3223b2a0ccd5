// The terminal type's capabilities, from the terminfo entry TERM names. On
// its own because term.h defines every capability name as a macro.
#include "nib/platform/term_type.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cstdlib>

namespace nib {

int term_type_usable(std::string* why) {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  int err = 0;
  if (name.empty() || setupterm(name.c_str(), 1, &err) != OK) {
    *why = name.empty() ? "TERM is not set;\n" : "The terminal type \"" + name + "\" is not known;\n";
    return 0;
  }
  // A "dumb" or printing terminal cannot show a screen.
  const char* cup = tigetstr("cup");
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && tigetflag("hc") <= 0;
  del_curterm(cur_term);
  if (!addressable) *why = "The terminal type \"" + name + "\" cannot move the cursor;\n";
  return addressable ? 1 : 0;
}

}  // namespace nib
