/*
 * Reads a settings file into two equal records, one to edit and one kept as the file's state, and
 * writes the edited one back. Loading finds and opens the file, checks its length and version, and
 * only then decodes it. A successful save copies the edited record over the kept one, so the file
 * no longer counts as modified.
 */
#include "nib/qconfig/cfg_image.h"

#include <cstdio>
#include <cstring>

#include "nib/config/settings_file.h"
#include "nib/platform/dos.h"

namespace nib::qconfig {

namespace {

// Low byte first: the bytes 34h 12h give 1234h.
std::uint16_t word_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::array<std::uint8_t, kCfgFileBytes> encoded(const Settings& s) {
  std::array<std::uint8_t, kCfgFileBytes> image;
  encode_settings(s, image.data());
  return image;
}

}  // namespace

CfgLoad load_cfg(const char* path, CfgFile* out) {
  int handle = -1;
  if (path != nullptr) {
    std::snprintf(out->path, sizeof out->path, "%s", path);
    handle = dos_open(path, DOS_READ);
    // Only a missing file may go on as a new one; after another error the file may well exist, so
    // it is not taken for absent.
    if (handle < 0 && dos_error() != DOS_FILE_NOT_FOUND) {
      out->shown_path = path;
      return CfgLoad::unreadable;
    }
  } else if (find_settings_file("NIB.CFG", &handle)) {
    std::snprintf(out->path, sizeof out->path, "%s", config_state.cfg_path);
  } else {
    std::snprintf(out->path, sizeof out->path, "%s", "NIB.CFG");
    handle = -1;
  }
  const char* host = dos_host_path(out->path);
  out->shown_path = host != nullptr ? host : out->path;
  out->existed = handle >= 0;
  if (!out->existed) {
    out->settings = kDefaultSettings;
    out->saved = kDefaultSettings;
    return CfgLoad::ok;
  }
  std::array<std::uint8_t, kCfgFileBytes + 1> buf{};
  // One byte more than a settings file has, so a longer file shows as too long.
  const int n = read_all(handle, buf.data(), static_cast<int>(buf.size()));
  dos_close(handle);
  // Each failure returns before settings and saved are filled, so use them only after ok.
  if (n < 0) return CfgLoad::unreadable;
  if (n != kCfgFileBytes) return CfgLoad::wrong_size;
  if (word_at(buf.data()) != kSettingsVersion) return CfgLoad::wrong_version;
  decode_settings(buf.data(), out->settings);
  out->saved = out->settings;
  return CfgLoad::ok;
}

int save_cfg(CfgFile& file) {
  const auto image = encoded(file.settings);
  const int failure = write_settings_file(file.path, image.data());
  if (failure != 0) return failure;
  file.saved = file.settings;
  file.existed = true;
  return 0;
}

// Compares the encoded bytes, not the records in memory.
bool cfg_modified(const CfgFile& file) { return encoded(file.settings) != encoded(file.saved); }

}  // namespace nib::qconfig
