// The macro file: the ten keyboard macros saved apart from NIB.CFG, and read
// back. Exactly 1304 bytes:
//
//   offset 0, 4 bytes     the magic number F1 AD 76 00
//   offset 4, 1300 bytes  the macro area, macro 0 to 9, 130 bytes each, as
//                         the settings record holds it
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "nib/base/macro_values.h"

namespace nib {

constexpr std::array<std::uint8_t, 4> kMacroMagic = {0xF1, 0xAD, 0x76, 0x00};
constexpr int kMacroFileBytes = static_cast<int>(kMacroMagic.size()) + kMacroAreaBytes;

using MacroArea = std::array<MacroBytes, kMacroCount>;
using MacroFileBytes = std::array<std::uint8_t, kMacroFileBytes>;

// The file's bytes for `macros`.
MacroFileBytes encode_macro_file(const MacroArea& macros);

// The macros of a macro file's first `size` bytes into *macros: 1 when they
// start with the magic, hold the whole area (bytes after it are not looked
// at) and every macro ends within its slots in values a macro can hold; 0
// otherwise, *macros untouched.
int decode_macro_file(const std::uint8_t* bytes, std::size_t size, MacroArea* macros);

// Commands 29 and 30: "File for macros" (with the pick list), then the
// macros written to it or read from it. 1 when done; 0 when the prompt was
// left, or after the message: writing 10 "Cannot create output file" (also
// when an existing file was not to be overwritten) or 12 "Write error - disk
// may be full", the old file then as it was; reading 11 "Cannot find file"
// or 8 "Not a valid macro file", every macro then as it was.
int macro_write_command(int code);
int macro_read_command(int code);

// The name last given at the "File for macros" prompt ("" at start-up).
struct MacroFileState {
  char name[80];
  void reset() { name[0] = '\0'; }
};
extern MacroFileState macro_file;

}  // namespace nib
