// Writing and reading the macro file (see macro_file.h), byte by byte.
#include "nib/commands/macro_file.h"

#include <algorithm>

#include "nib/base/settings.h"
#include "nib/files/file_io.h"
#include "nib/files/file_names.h"
#include "nib/platform/dos.h"
#include "nib/screen/message.h"

namespace nib {

// Saves the macros held in settings to a file of fixed size and loads them back. Both commands ask
// for a name in the same buffer, then go through the one byte layout that the encoder and decoder
// share. Loading replaces the settings only after the whole area has passed its checks.
MacroFileState macro_file{};

MacroFileBytes encode_macro_file(const MacroArea& macros) {
  MacroFileBytes out{};
  std::copy(kMacroMagic.begin(), kMacroMagic.end(), out.begin());
  // Macro 0 goes to offset 4, macro 1 to 134 and macro 9 to 1174, which ends exactly at 1304.
  auto at = out.begin() + kMacroMagic.size();
  for (const MacroBytes& m : macros) at = std::copy(m.begin(), m.end(), at);
  return out;
}

int decode_macro_file(const std::uint8_t* bytes, std::size_t size, MacroArea* macros) {
  if (size < static_cast<std::size_t>(kMacroFileBytes)) return 0;
  if (!std::equal(kMacroMagic.begin(), kMacroMagic.end(), bytes)) return 0;
  // Filled apart from *macros, so a bad macro 9 cannot leave macros 0 to 8 already replaced.
  MacroArea read{};
  const std::uint8_t* at = bytes + kMacroMagic.size();
  for (MacroBytes& m : read) {
    std::copy(at, at + kMacroBytes, m.begin());
    at += kMacroBytes;
    if (!macro_valid(m)) return 0;
  }
  *macros = read;
  return 1;
}

namespace {

// A failed write leaves the old file whole.
int write_macro_file(const char* name) {
  NewFile out;
  const int handle = new_file_begin(name, &out);
  if (handle < 0) return show_error(MSG_CANNOT_CREATE);
  const MacroFileBytes bytes = encode_macro_file(settings.macros);
  // A short count is a failure too: 1000 of 1304 bytes makes ok false, which new_file_finish is
  // told.
  const bool ok = dos_write(handle, bytes.data(), bytes.size()) == kMacroFileBytes;
  if (!new_file_finish(&out, ok)) return show_error(MSG_WRITE_ERROR);
  return 1;
}

// Reads the whole file before anything is taken from it.
int read_macro_file(const char* name) {
  const int handle = open_file(name, DOS_READ);
  if (handle < 0) return show_error(MSG_CANNOT_FIND);
  MacroFileBytes bytes{};
  std::size_t have = 0;
  // A read may give fewer bytes than asked, so 1000 can be followed by 304. An early end or error
  // leaves have short, and the decoder refuses it.
  while (have < bytes.size()) {
    const int got = dos_read(handle, bytes.data() + have, static_cast<unsigned>(bytes.size() - have));
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  dos_close(handle);
  if (!decode_macro_file(bytes.data(), have, &settings.macros)) return show_error(MSG_BAD_MACRO_FILE);
  return 1;
}

}  // namespace

int macro_write_command(int) {
  if (prompt_file_name(MSG_MACRO_FILE, macro_file.name) <= 0) return 0;
  return write_macro_file(macro_file.name);
}

int macro_read_command(int) {
  if (prompt_file_name(MSG_MACRO_FILE, macro_file.name) <= 0) return 0;
  return read_macro_file(macro_file.name);
}

}  // namespace nib
