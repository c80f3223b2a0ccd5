// Reading a block of a file into a chunk and dropping what the text in
// memory never holds (CR, NUL, and everything from a ^Z on).
#include "nib/files/block_load.h"

#include <cstring>

#include "nib/files/edit_buffer.h"
#include "nib/files/file_io.h"
#include "nib/platform/dos.h"

namespace nib {

namespace {

// Removes every CR from the n bytes at p, which hold no NUL, moving the runs
// between them down. The bytes kept.
std::size_t drop_crs(char* p, std::size_t n) {
  char* const end = p + n;
  char* w = static_cast<char*>(std::memchr(p, '\r', n));
  if (w == nullptr) return n;
  for (const char* r = w + 1; r < end;) {
    const char* cr = static_cast<const char*>(std::memchr(r, '\r', static_cast<std::size_t>(end - r)));
    const char* stop = cr ? cr : end;
    std::memmove(w, r, static_cast<std::size_t>(stop - r));
    w += stop - r;
    if (cr == nullptr) break;
    r = cr + 1;
  }
  return static_cast<std::size_t>(w - p);
}

// Removes every CR and NUL from the n bytes at p. The bytes kept.
std::size_t drop_crs_and_nuls(char* p, std::size_t n) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != '\r' && p[i] != '\0') p[kept++] = p[i];
  }
  return kept;
}

}  // namespace

int load_block(int handle, TextChunk* c) {
  char* const at = c->text + c->length;
  const int room = CHUNK_TEXT_MAX - c->length;
  const int got = room > 0 ? dos_read(handle, at, static_cast<unsigned>(room)) : 0;
  if (got < 0) return 0;
  std::size_t n = static_cast<std::size_t>(got);
  const char* mark = static_cast<const char*>(std::memchr(at, kCtrlZ, n));
  if (mark != nullptr) n = static_cast<std::size_t>(mark - at);
  // NULs are rare: the quick way unless the block holds one.
  const std::size_t kept = strnlen(at, n) == n ? drop_crs(at, n) : drop_crs_and_nuls(at, n);
  std::memset(at + kept, 0, static_cast<std::size_t>(got) - kept);
  const int lines = copy_count_newlines(at, nullptr, static_cast<std::int32_t>(kept));
  c->length = static_cast<std::int16_t>(c->length + kept);
  c->line_count = static_cast<std::int16_t>(c->line_count + lines);
  current_buffer.length += static_cast<std::int32_t>(kept);
  return mark == nullptr && got == room ? 1 : 0;
}

}  // namespace nib
