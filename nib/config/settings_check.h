// The range check a loaded settings record goes through: NIB.CFG comes from
// outside (the configuration program, an old or damaged file), and a value
// out of range would make the editor unusable (text drawn white on white,
// every key unbound, a tab width of 0). Each field out of range takes its
// built-in default; the others stay as loaded.
#pragma once

#include <span>
#include <string>

#include "nib/base/settings.h"

namespace nib {

// A 16-bit field with a range of its own, and its name in the check's list.
struct WordRange {
  const char* name;
  std::int16_t Settings::*field;
  int lo, hi;
};

// The 16-bit fields with ranges, in file order; the configuration program
// checks what the user types against the same table.
std::span<const WordRange> settings_word_ranges();

// The colour table holds attributes (0-FFh) only, and the slots whose text
// must show have a foreground that differs from the background.
bool colours_ok(const Settings& s);

// Checks every field of `s` and puts the default back into each one out of
// range (a table, a string or a macro as a whole). The names of the fields
// reset, in file order, joined by ", "; "" when all were in range. Tells no
// one.
std::string check_settings(Settings& s);

}  // namespace nib
