// The terminal key decoder on arbitrary bytes: every input decodes to keys,
// mouse reports or nothing, never reads past its look-ahead, never hangs.
// Runs from standard input when built without libFuzzer (stdin_main.cpp).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "nib/platform/term_keys.h"

namespace {
struct Bytes {
  const std::uint8_t* data;
  std::size_t size, at;
};
int next_byte(void* context, int) {
  auto* b = static_cast<Bytes*>(context);
  return b->at < b->size ? b->data[b->at++] : -1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes{data, size, 0};
  nib::TermKeyReader reader;
  nib::term_keys_init(&reader, nib::ByteSource{next_byte, &bytes}, 0);
  nib::TermInput in;
  // Each call consumes at least one byte or reports the end.
  for (std::size_t calls = 0; calls <= size + 1; ++calls) {
    if (!nib::term_keys_next(&reader, 0, &in)) {
      if (bytes.at >= bytes.size && reader.ahead_count == 0) return 0;
      continue;
    }
    if (in.kind == nib::TermInputKind::KEY && (in.key < 0 || in.key > 0x1FF)) std::abort();
  }
  if (bytes.at < bytes.size || reader.ahead_count > 0) std::abort();  // input left unread: a hang
  return 0;
}
