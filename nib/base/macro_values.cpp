/*
 * Reads and writes the 16-bit little-endian slots of a macro's byte array, and accepts a macro
 * only when permitted values lead up to a 0.
 */
#include "nib/base/macro_values.h"

#include "nib/base/command_codes.h"
#include "nib/base/input_values.h"

namespace nib {

int macro_value(const MacroBytes& m, int i) {
  const auto at = static_cast<std::size_t>(2 * i);
  // Bytes FF FF make 65535, which the cast turns into -1, so negated command codes survive
  // storage.
  return static_cast<std::int16_t>(m[at] | m[at + 1] << 8);
}

void set_macro_value(MacroBytes& m, int i, int v) {
  const auto at = static_cast<std::size_t>(2 * i);
  const auto word = static_cast<std::uint16_t>(v);
  m[at] = static_cast<std::uint8_t>(word & 0xFF);
  m[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

bool macro_valid(const MacroBytes& m) {
  for (int i = 0; i < kMacroValues; ++i) {
    const int v = macro_value(m, i);
    if (v == 0) return true;
    const bool ok = (v >= 1 && v <= 255) || (v < 0 && command_assigned(-v)) || v == INPUT_CANCEL || v == INPUT_MOUSE_CANCEL;
    if (!ok) return false;
  }
  // All 65 slots were nonzero, so nothing ends the macro.
  return false;
}

}  // namespace nib
