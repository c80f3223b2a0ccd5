// The range check a loaded settings record goes through: NIB.CFG comes from
// outside (the configuration program, an old or damaged file), and a value
// out of range would make the editor unusable (text drawn white on white,
// every key unbound, a tab width of 0). Each field out of range takes its
// built-in default; the others stay as loaded.
#pragma once

#include <string>

#include "nib/base/settings.h"

namespace nib {

// Checks every field of `s` and puts the default back into each one out of
// range (a table, a string or a macro as a whole). The names of the fields
// reset, in file order, joined by ", "; "" when all were in range. Tells no
// one.
std::string check_settings(Settings& s);

}  // namespace nib
