// Reading a block of a file into a chunk and dropping what the text in
// memory never holds: NUL, and in a DOS file CR and everything from a ^Z on.
#include "nib/files/block_load.h"

#include <cstdio>
#include <cstring>

#include "nib/base/edit_buffer.h"
#include "nib/files/file_io.h"
#include "nib/files/line_ends.h"
#include "nib/platform/dos.h"
#include "nib/screen/message.h"

namespace nib {

namespace {

// Counts the CRs of a DOS file's block that no LF follows (a CR at the end
// of the block waits for the next one). The CRs of the block.
std::size_t count_lone_crs(const char* p, std::size_t n, BlockLoad* load) {
  if (load->cr_pending && n > 0) {
    load->cr_pending = false;
    if (p[0] != '\n') ++load->lone_crs;
  }
  std::size_t lone = 0;
  const std::size_t crs = count_crs(p, n, &lone);
  load->lone_crs += static_cast<std::int64_t>(lone);
  if (n > 0 && p[n - 1] == '\r') load->cr_pending = true;
  return crs;
}

// The bytes of the file after position `from`, for what a ^Z cut off.
std::int64_t bytes_after(int handle, long from) {
  const long end = dos_seek(handle, 0, DOS_SEEK_END);
  return end > from ? end - from : 0;
}

// One read into the chunk: load_block without its care for empty reads.
int load_one_block(int handle, TextChunk* c, BlockLoad* load) {
  char* const at = c->text + c->length;
  const int room = CHUNK_TEXT_MAX - c->length;
  const int got = room > 0 ? dos_read(handle, at, static_cast<unsigned>(room)) : 0;
  if (got < 0) return 0;
  std::size_t n = static_cast<std::size_t>(got);
  const char* mark = load->dos ? static_cast<const char*>(std::memchr(at, kCtrlZ, n)) : nullptr;
  if (mark != nullptr) {
    n = static_cast<std::size_t>(mark - at);
    const std::int64_t rest = bytes_after(handle, dos_seek(handle, 0, DOS_SEEK_CUR));
    load->after_eof = static_cast<std::int64_t>(got) - static_cast<std::int64_t>(n) - 1 + rest;
  }
  const std::size_t crs = load->dos ? count_lone_crs(at, n, load) : 0;
  std::int32_t lines = 0;
  const std::size_t kept = strip_line_ends(at, n, &lines, !load->dos);
  load->nuls += static_cast<std::int64_t>(n - kept - crs);
  std::memset(at + kept, 0, static_cast<std::size_t>(got) - kept);
  c->length = static_cast<std::int16_t>(c->length + kept);
  c->line_count = static_cast<std::int16_t>(c->line_count + lines);
  current_buffer.length += static_cast<std::int32_t>(kept);
  const int more = mark == nullptr && got == room ? 1 : 0;
  if (!more && load->cr_pending) {
    load->cr_pending = false;
    ++load->lone_crs;
  }
  return more;
}

}  // namespace

bool first_line_dos(int handle) {
  char piece[kStagingBytes];
  char before = '\0';  // the byte before the piece
  bool dos = false;
  for (;;) {
    const int got = dos_read(handle, piece, sizeof piece);
    if (got <= 0) break;
    const char* lf = static_cast<const char*>(std::memchr(piece, '\n', static_cast<std::size_t>(got)));
    if (lf != nullptr) {
      dos = (lf == piece ? before : lf[-1]) == '\r';
      break;
    }
    before = piece[got - 1];
  }
  dos_seek(handle, 0, DOS_SEEK_SET);
  return dos;
}

int load_block(int handle, TextChunk* c, BlockLoad* load) {
  // A block that keeps nothing (all NULs, or all CRs of a DOS file) is
  // followed by the next one in the same chunk: the caller adds a chunk
  // after this one, and an empty chunk must not end up inside the text.
  const std::int16_t before = c->length;
  int more;
  do {
    more = load_one_block(handle, c, load);
  } while (more && c->length == before && c->length < CHUNK_TEXT_MAX);
  return more;
}

int show_dropped(const BlockLoad& load) {
  if (load.nuls == 0 && load.lone_crs == 0 && load.after_eof == 0) return 0;
  char text[96] = "Not loaded:";
  const char* sep = " ";
  auto add = [&](std::int64_t count, const char* one, const char* many) {
    if (count == 0) return;
    const std::size_t used = std::strlen(text);
    std::snprintf(text + used, sizeof text - used, "%s%lld %s", sep, static_cast<long long>(count),
                  count == 1 ? one : many);
    sep = ", ";
  };
  add(load.nuls, "NUL byte", "NUL bytes");
  add(load.lone_crs, "lone CR", "lone CRs");
  add(load.after_eof, "byte after ^Z", "bytes after ^Z");
  show_message_text(text);
  return 1;
}

}  // namespace nib
