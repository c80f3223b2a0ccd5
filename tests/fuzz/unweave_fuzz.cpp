// Whole converter runs on arbitrary bytes as the object module: the listing,
// then the NASM source. Also runs from standard input when built without
// libFuzzer (stdin_main.cpp).
#include <cstddef>
#include <cstdint>

#include "unweave/unweave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unweave_run_bytes(data, size);
  unweave_run_bytes(data, size, true);
  return 0;
}
