// The keyboard macros as the settings record holds them: each macro is 130
// bytes, 65 16-bit little-endian input values that end at the first 0.
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/settings.h"

namespace nib {

using MacroBytes = std::array<std::uint8_t, kMacroBytes>;

constexpr int kMacroValues = kMacroBytes / 2;     // 65 slots, the terminator's included
constexpr int kMacroAreaBytes = kMacroCount * kMacroBytes;  // 1300, the macro file's area

// Value i (0-64) of a macro.
int macro_value(const MacroBytes& m, int i);
// Stores value i (0-64) of a macro, little-endian.
void set_macro_value(MacroBytes& m, int i, int v);

// Whether a macro holds only input values up to a 0 that comes within its
// 65 slots: characters 1-255, assigned commands and the two cancels.
bool macro_valid(const MacroBytes& m);

}  // namespace nib
