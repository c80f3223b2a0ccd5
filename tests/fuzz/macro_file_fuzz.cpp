// The macro file reader on arbitrary bytes: a file is taken whole or not at
// all, what it takes is exactly the file's area, and nothing past the bytes
// given is read. Runs from standard input when built without libFuzzer
// (stdin_main.cpp).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "nib/commands/macro_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that the sanitizer sees a read past them.
  const auto bytes = std::make_unique<std::uint8_t[]>(size);
  std::copy(data, data + size, bytes.get());
  nib::MacroArea macros{};
  for (auto& m : macros) m.fill(0x5A);  // what a read that took nothing leaves
  const nib::MacroArea before = macros;
  const int taken = nib::decode_macro_file(bytes.get(), size, &macros);
  if (taken == 0) {
    if (macros != before) std::abort();  // loaded half-way
    return 0;
  }
  if (taken != 1 || size < static_cast<std::size_t>(nib::kMacroFileBytes)) std::abort();
  const nib::MacroFileBytes again = nib::encode_macro_file(macros);
  if (!std::equal(again.begin(), again.end(), bytes.get())) std::abort();
  for (const auto& m : macros) {
    if (!nib::macro_valid(m)) std::abort();
  }
  return 0;
}
