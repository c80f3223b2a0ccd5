/*
 * Formats a raw byte area, recognises it by its jump and signature bytes, and passes a command
 * through it as consecutive NUL-terminated strings ended by an empty one.
 */
#include "nib/base/launcher_area.h"

#include <cstring>

namespace nib {

void area_init(std::uint8_t* area, std::size_t size) {
  std::memset(area, 0, size);
  area[0] = kFarJump;
  area[LAUNCHER_SIGNATURE_AT] = kLauncherSignature;
  area[LAUNCHER_STATUS_AT] = LAUNCHER_IDLE;
}

int area_is_launcher(const std::uint8_t* area, std::size_t size) {
  // The size test comes first, so a too-short area is rejected unread.
  return size > LAUNCHER_COMMAND_AT && area[0] == kFarJump &&
         area[LAUNCHER_SIGNATURE_AT] == kLauncherSignature;
}

int area_put_command(std::uint8_t* area, std::size_t size, const char* const* strings, int count) {
  // Two bytes cover the closing zeros: "a" and "bc" need 2 + 3 + 2 = 7 past the offset.
  std::size_t need = LAUNCHER_COMMAND_AT + 2;
  for (int i = 0; i < count; ++i) need += std::strlen(strings[i]) + 1;
  // Nothing is written before this check, so failure leaves the area unchanged.
  if (need > size) return 0;
  std::uint8_t* out = area + LAUNCHER_COMMAND_AT;
  for (int i = 0; i < count; ++i) {
    const std::size_t n = std::strlen(strings[i]) + 1;
    std::memcpy(out, strings[i], n);
    out += n;
  }
  out[0] = 0;
  out[1] = 0;
  return 1;
}

int area_get_command(const std::uint8_t* area, std::size_t size, std::vector<std::string>* strings) {
  strings->clear();
  std::size_t at = LAUNCHER_COMMAND_AT;
  while (at < size) {
    const void* nul = std::memchr(area + at, 0, size - at);
    if (nul == nullptr) return 0;
    const std::size_t len = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - (area + at));
    if (len == 0) return 1;
    strings->emplace_back(reinterpret_cast<const char*>(area + at), len);
    at += len + 1;
  }
  // No empty string ended the list; strings keeps those already read.
  return 0;
}

}  // namespace nib
