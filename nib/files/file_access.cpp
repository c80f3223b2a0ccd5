// File access shared by loading, saving, File Read and File Write (and the
// macro and key-log files): opening by name, creating with confirmation, and
// writing text with its line ends converted.
#include <strings.h>

#include <cstring>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/files/file_io.h"
#include "nib/files/file_names.h"
#include "nib/files/line_ends.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_host_names.h"
#include "nib/screen/message.h"

namespace nib {

namespace {

char staging[kStagingBytes];  // one chunk's text on its way to the disk

}  // namespace

int open_file(const char* name, int mode) {
  const SplitPath path = split_path(dos_path_of_typed(name).c_str());
  if (!path.ok) return -1;
  return mode == kOpenCreate ? dos_create(path.whole, DOS_ATTR_NORMAL) : dos_open(path.whole, mode);
}

int copy_into_file(const char* from, const char* to) {
  static char piece[kStagingBytes];
  const int in = dos_open(from, DOS_READ);
  if (in < 0) return 0;
  const int out = dos_create(to, DOS_ATTR_NORMAL);  // the existing file, emptied
  int ok = out >= 0;
  for (int got; ok && (got = dos_read(in, piece, sizeof piece)) != 0;) {
    ok = got > 0 && dos_write(out, piece, static_cast<unsigned>(got)) == got;
  }
  dos_close(in);
  if (out >= 0) {
    ok = ok && dos_commit(out) == 0;
    ok = dos_close(out) == 0 && ok;
  }
  return ok;
}

int new_file_begin(const char* name, NewFile* f) {
  char backup[PATH_BYTES];
  f->handle = -1;
  // A symbolic link stays a link: the file it leads to is the one replaced.
  if (!compose_file_names(name, f->file, f->temp, backup) || !follow_link_names(f->file, f->temp, backup)) return -1;
  const int existing = dos_open(f->file, DOS_READ);
  if (existing >= 0) {
    dos_close(existing);
    if (ask(MSG_OVERWRITE) != answer_yes) return -1;
  }
  f->direct = dos_is_device(f->file) != 0;
  if (f->direct) {
    f->handle = dos_create(f->file, DOS_ATTR_NORMAL);
    return f->handle;
  }
  const int attrib = dos_get_attrib(f->file);
  if (attrib >= 0 && (attrib & (DOS_ATTR_READONLY | DOS_ATTR_DIRECTORY)) != 0) return -1;
  f->handle = dos_create_temp(f->temp, DOS_ATTR_NORMAL, f->file);
  return f->handle;
}

int new_file_finish(NewFile* f, bool ok) {
  if (f->direct) {
    ok = dos_close(f->handle) == 0 && ok;
    f->handle = -1;
    return ok ? 1 : 0;
  }
  ok = dos_commit(f->handle) == 0 && ok;
  ok = dos_close(f->handle) == 0 && ok;
  f->handle = -1;
  // A file with several names gets the text itself, so every name keeps it.
  const bool several = ok && dos_link_count(f->file) > 1;
  if (several) ok = copy_into_file(f->temp, f->file) != 0;
  else if (ok) ok = dos_replace(f->temp, f->file) == 0;
  if (!ok || several) dos_delete(f->temp);
  return ok ? 1 : 0;
}

bool every_file_dos() {
  const char* kind = dos_getenv("NIB_TEXT");
  return kind != nullptr && strcasecmp(kind, "dos") == 0;
}

bool dos_text_file() { return current_buffer.dos_text != 0 || every_file_dos(); }

int write_text(int handle, const char* text, std::int32_t count) {
  constexpr std::size_t kPiece = kStagingBytes / 2;  // characters that always fit once staged
  const bool dos = dos_text_file();
  std::size_t left = count > 0 ? static_cast<std::size_t>(count) : 0;
  while (left > 0) {
    // The text ends at a NUL: the conversion stops there itself, so a DOS
    // file's text is read once.
    const std::size_t piece = left < kPiece ? left : kPiece;
    std::size_t take = 0, staged = 0;
    if (dos) staged = expand_line_ends(text, piece, staging, &take);
    else staged = take = strnlen(text, piece);
    const char* bytes = dos ? staging : text;
    if (staged > 0 && dos_write(handle, bytes, static_cast<unsigned>(staged)) != static_cast<int>(staged)) {
      show_error(MSG_WRITE_ERROR);
      return 0;
    }
    if (take < piece) break;
    text += take;
    left -= take;
  }
  return 1;
}

int write_eof(int handle) {
  if (settings.append_eof == 0 || !dos_text_file()) return 1;
  const char mark = kCtrlZ;
  if (dos_write(handle, &mark, 1) != 1) {
    show_error(MSG_WRITE_ERROR);
    return 0;
  }
  return 1;
}

}  // namespace nib
