// The colour table in use: 16 attributes indexed by ColourSlot
// (settings.h), the settings' own table on a colour display, a fixed one on
// a monochrome display.
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/settings.h"

namespace nib {

// The fixed table of a monochrome display.
extern const std::array<std::uint16_t, kColourSlots> kMonochromeColours;

// The table in use (settings.colours until choose_colour_table).
extern const std::uint16_t* colour_table;

// The monochrome table when the display driver reports a monochrome
// display, else settings.colours (start-up, after the display is open).
void choose_colour_table();

// The attribute of `slot` (its low byte); 7 for a slot outside 0..15.
int colour(int slot);

// Fills the whole screen with blanks in the normal text attribute, which
// stays selected.
void clear_screen();

}  // namespace nib
