// Reading a block of a file into a chunk and dropping what the text in
// memory never holds (CR, NUL, and everything from a ^Z on).
#include "nib/files/block_load.h"

#include <cstring>

#include "nib/files/line_ends.h"
#include "nib/files/edit_buffer.h"
#include "nib/files/file_io.h"
#include "nib/platform/dos.h"

namespace nib {

int load_block(int handle, TextChunk* c) {
  char* const at = c->text + c->length;
  const int room = CHUNK_TEXT_MAX - c->length;
  const int got = room > 0 ? dos_read(handle, at, static_cast<unsigned>(room)) : 0;
  if (got < 0) return 0;
  std::size_t n = static_cast<std::size_t>(got);
  const char* mark = static_cast<const char*>(std::memchr(at, kCtrlZ, n));
  if (mark != nullptr) n = static_cast<std::size_t>(mark - at);
  std::int32_t lines = 0;
  const std::size_t kept = strip_line_ends(at, n, &lines);
  std::memset(at + kept, 0, static_cast<std::size_t>(got) - kept);
  c->length = static_cast<std::int16_t>(c->length + kept);
  c->line_count = static_cast<std::int16_t>(c->line_count + lines);
  current_buffer.length += static_cast<std::int32_t>(kept);
  return mark == nullptr && got == room ? 1 : 0;
}

}  // namespace nib
