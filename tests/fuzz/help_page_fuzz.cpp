// The help file's index and page parse on arbitrary bytes: the input,
// repeated as often as its first byte says (so that files far longer than
// the 30 pages come from short inputs), is the whole file; cut to a page, it
// is a page on its own. Every page is
// read into a buffer of exactly the viewer's size and parsed; no read or
// write leaves the buffer or the index, and every reference lies inside its
// page. Runs from standard input when built without libFuzzer (stdin_main.cpp).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "nib/config/help_page.h"

namespace {

struct File {
  const std::uint8_t* data;
  std::size_t size;
};

int read_at(void* context, long offset, std::uint8_t* buf, int n) {
  const File& f = *static_cast<const File*>(context);
  if (offset < 0 || static_cast<std::size_t>(offset) >= f.size) return 0;
  const std::size_t got = std::min(static_cast<std::size_t>(n), f.size - static_cast<std::size_t>(offset));
  std::memcpy(buf, f.data + offset, got);
  return static_cast<int>(got);
}

void check(bool holds) {
  if (!holds) std::abort();
}

// Parses `length` bytes of buf (length + 1 allocated) and checks the references.
void parse_and_check(std::uint8_t* buf, int length) {
  nib::HelpPage page;
  nib::help_parse(buf, length, 2, page);
  check(buf[length] == 0);
  check(page.link_count >= 0 && page.link_count <= nib::kHelpLinks);
  for (int k = 0; k < page.link_count; ++k) {
    const nib::HelpLink& l = page.links[static_cast<std::size_t>(k)];
    check(l.text >= buf && l.text <= buf + length);
    check(l.length >= 0 && l.text + l.length <= buf + length);
    check(l.target >= 0 && l.col >= 0 && l.row >= 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes;
  const int copies = size > 0 ? data[0] % 40 + 1 : 0;
  for (int c = 0; c < copies; ++c) bytes.insert(bytes.end(), data, data + size);
  File file{bytes.data(), bytes.size()};
  nib::HelpIndex index;
  // In steps, as pages are asked for, then all of them.
  nib::help_index_to(index, size > 0 ? data[0] % nib::kHelpPages : 0, read_at, &file);
  nib::help_index_to(index, nib::kHelpPages - 1, read_at, &file);
  check(index.known == nib::kHelpPages + 1 && index.page_start[0] == 0);
  for (int k = 0; k < nib::kHelpPages; ++k) {
    const int span = index.page_start[static_cast<std::size_t>(k) + 1] - index.page_start[static_cast<std::size_t>(k)];
    check(span >= 0 && span <= nib::kHelpPageBytes + 1);
    auto buf = std::make_unique<std::uint8_t[]>(nib::kHelpPageBytes + 1);
    const int length = nib::help_read_page(index, k, read_at, &file, buf.get());
    check(length >= 0 && length <= nib::kHelpPageBytes && length <= span);
    parse_and_check(buf.get(), length);
  }
  // The input as one page.
  const int length = static_cast<int>(std::min<std::size_t>(size, nib::kHelpPageBytes));
  auto page = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length) + 1);
  if (length > 0) std::memcpy(page.get(), data, static_cast<std::size_t>(length));
  parse_and_check(page.get(), length);
  return 0;
}
