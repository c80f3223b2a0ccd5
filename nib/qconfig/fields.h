// The pages of qconfig and the settings on each, as data: what a field is
// called, how it is shown and typed, and which part of the Settings record
// it is. The ranges of the numbers are the settings check's own, so that a
// value qconfig accepts is one the editor keeps when it loads the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "nib/base/settings.h"

namespace nib::qconfig {

enum class Kind {
  number,     // a 16-bit count, typed in decimal
  margin,     // a margin column, shown and typed 1-based as the editor asks for it (0: not set)
  flag,       // on or off, toggled
  character,  // a 16-bit field holding a character code
  box_char,   // one of the eight menu box frame characters
  text,       // a NUL-terminated name or path
  tall,       // the video mode: every row of the terminal (99) or 25 rows (3)
  colour,     // one attribute of the colour table
  key_map,    // the key bindings (a page of their own)
};

struct Field {
  Kind kind;
  const char* label;
  const char* help;                      // the bottom line while the field is chosen
  std::int16_t Settings::*word = nullptr;  // number, margin, flag, character, tall
  int index = 0;                         // box_char: 0-7; colour: the slot
  char* (*text)(Settings&) = nullptr;    // text: the field
  int size = 0;                          // text: its bytes, the NUL included
};

struct Page {
  const char* title;
  std::span<const Field> fields;
};

std::span<const Page> pages();

// The value as the field's row shows it.
std::string field_value(const Field& f, const Settings& s);

// What the user typed for the field: "" when stored, otherwise why not
// (and the record is unchanged).
std::string set_field(const Field& f, Settings& s, std::string_view typed);

// Flags and the video mode change at a key: turned over.
void toggle_field(const Field& f, Settings& s);

// The text a line edit starts with.
std::string field_input(const Field& f, const Settings& s);

// The range a number field's value must be in (as shown).
void field_range(const Field& f, int* lo, int* hi);

// The sixteen colour names, "black" to "white".
const char* colour_name(int colour);

}  // namespace nib::qconfig
