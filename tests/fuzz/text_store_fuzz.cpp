// The text store's operations driven by arbitrary bytes, on the store built
// with 4-character chunks so that short inputs reach every split, merge and
// chunk boundary: after each operation the text, cursor, window top and marks
// must match a plain string model and every invariant must hold.
// Runs from standard input when built without libFuzzer (stdin_main.cpp).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../nib/text/store_check.h"
#include "nib/base/edit_buffer.h"
#include "nib/text/store_alloc.h"
#include "nib/text/text_store.h"

namespace {
using namespace nib;

struct Bytes {
  const std::uint8_t* data;
  std::size_t size, at;
  bool more() const { return at < size; }
  unsigned next() { return at < size ? data[at++] : 0; }
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "text store fault: %s\n", what.c_str());
  std::abort();
}

void check(const std::string& text, std::int32_t cursor, std::int32_t top,
           const std::array<std::int32_t, MARK_COUNT>& marks) {
  std::string v = test::store_violation();
  if (!v.empty()) fail(v);
  if (test::buffer_text() != text) fail("text differs from the model");
  if (current_buffer.cursor_offset != cursor) fail("cursor offset");
  if (pos_offset(current_buffer.top) != top) fail("window top");
  for (int i = 0; i < MARK_COUNT; ++i)
    if (current_buffer.marks[i] != marks[i]) fail("mark " + std::to_string(i));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size, 0};
  test::fresh_store();
  std::string text;
  std::int32_t cursor = 0, top = 0;
  std::array<std::int32_t, MARK_COUNT> marks{};
  while (in.more()) {
    unsigned op = in.next();
    auto length = static_cast<std::int32_t>(text.size());
    switch (op % 6) {
      case 0:
      case 1: {  // insert up to 31 characters drawn from the input ("\n" often)
        if (op & 0x40) store_alloc_fail(static_cast<int>(in.next() % 4), 1);
        std::string s;
        for (unsigned n = in.next() % 32; n > 0 && text.size() < 4096; --n) {
          unsigned c = in.next();
          s += c % 5 == 0 ? '\n' : static_cast<char>('a' + c % 26);
        }
        auto left = text_insert(static_cast<std::int32_t>(s.size()), s.data());
        store_alloc_fail(-1);
        auto k = static_cast<std::int32_t>(s.size()) - left;
        if (left < 0 || k < 0) fail("insert count");
        text.insert(static_cast<std::size_t>(cursor), s, 0, static_cast<std::size_t>(k));
        for (auto& m : marks)
          if (m > cursor) m += k;
        break;
      }
      case 2: {  // delete
        auto n = static_cast<std::int32_t>(in.next() % 40);
        n = std::min(n, length - cursor);
        std::string saved(static_cast<std::size_t>(n), '?');
        text_delete(n, saved.data());
        if (saved != text.substr(static_cast<std::size_t>(cursor), static_cast<std::size_t>(n))) fail("deleted text");
        text.erase(static_cast<std::size_t>(cursor), static_cast<std::size_t>(n));
        for (auto& m : marks)
          if (m > cursor) m = std::max(m - n, cursor);
        if (top > static_cast<std::int32_t>(text.size())) top = static_cast<std::int32_t>(text.size());
        break;
      }
      case 3: {  // move the cursor (and sometimes the window top) by seeking
        auto to = length ? static_cast<std::int32_t>((in.next() << 8 | in.next()) % (length + 1)) : 0;
        bool top_too = (op & 0x80) || to < top;  // the window top never lies after the cursor
        test::put_cursor(to, top_too);
        cursor = to;
        if (top_too) top = to;
        break;
      }
      case 4: {  // a mark, often at the cursor
        unsigned slot = in.next() % MARK_COUNT;
        marks[slot] = current_buffer.marks[slot] =
            op & 0x80 ? std::min(cursor + static_cast<std::int32_t>(op & 1), length)
                      : (length ? static_cast<std::int32_t>(in.next() % (length + 1)) : 0);
        break;
      }
      case 5:
        if (op & 0x40) {  // replace characters of the cursor's chunk, the marks moved as a batch moves them
          const TextChunk* c = current_buffer.cursor.chunk;
          const auto room = c->length - static_cast<std::int32_t>(current_buffer.cursor.ptr - c->text);
          const auto n = std::min(static_cast<std::int32_t>(in.next() % 8), room);
          std::string s;
          for (unsigned k = in.next() % 12; k > 0 && text.size() < 4096; --k) {
            unsigned ch = in.next();
            s += ch % 5 == 0 ? '\n' : static_cast<char>('a' + ch % 26);
          }
          if (op & 0x20) store_alloc_fail(static_cast<int>(in.next() % 3), 1);
          const auto count = static_cast<std::int32_t>(s.size());
          const int made = text_replace_in_chunk(n, s.data(), count);
          store_alloc_fail(-1);
          if (made == 0) {
            text.replace(static_cast<std::size_t>(cursor), static_cast<std::size_t>(n), s);
            for (auto& m : marks) m = m <= cursor ? m : m <= cursor + n ? cursor : m - n + count;
            current_buffer.marks = marks;
            cursor += count;
          } else if (made != -1) {
            fail("replace result");
          }
          break;
        }
        [[fallthrough]];
      default: {  // walk: steps and line moves on a copy of the cursor
        TextPos p = current_buffer.cursor;
        pos_step(p, static_cast<std::int32_t>(in.next() % 64) - 32);
        pos_next_line(p);
        pos_line_start(p);
        break;
      }
    }
    check(text, cursor, top, marks);
  }
  store_release();
  return 0;
}
