// A whole converter run on arbitrary bytes as the object module. Also runs
// from standard input when built without libFuzzer (stdin_main.cpp).
#include <cstddef>
#include <cstdint>

#include "unweave/unweave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unweave_run_bytes(data, size);
  return 0;
}
