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

int create_file_confirm(const char* name) {
  const SplitPath path = split_path(dos_path_of_typed(name).c_str());
  if (!path.ok) return -1;
  const int existing = dos_open(path.whole, DOS_READ);
  if (existing >= 0) {
    dos_close(existing);
    if (ask(MSG_OVERWRITE) != answer_yes) return -1;
  }
  return dos_create(path.whole, DOS_ATTR_NORMAL);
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
