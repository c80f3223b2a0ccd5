// A whole converter run on arbitrary bytes as the object module. Also runs
// from standard input when built without libFuzzer (UNWEAVE_FUZZ_STDIN).
#include <cstddef>
#include <cstdint>

#include "unweave/unweave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unweave_run_bytes(data, size);
  return 0;
}

#ifdef UNWEAVE_FUZZ_STDIN
#include <iostream>
#include <iterator>
#include <vector>
int main() {
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  return unweave_run_bytes(bytes.data(), bytes.size());
}
#endif
