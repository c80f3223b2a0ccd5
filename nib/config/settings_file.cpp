#include "nib/config/settings_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "nib/config/settings_check.h"
#include "nib/config/settings_layout.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_host_names.h"
#include "nib/screen/message.h"

namespace nib {

ConfigState config_state;

namespace {

constexpr char kCfgName[] = "NIB.CFG";
constexpr char kTempName[] = "nib.$$$";

// cfg_path = dir, a '\' when `sep`, then name; name_start after the
// directory. 1 done; 0 it does not fit, cfg_path unchanged.
int set_cfg_path(std::string_view dir, bool sep, std::string_view name) {
  const std::size_t dir_len = dir.size() + (sep ? 1 : 0);
  if (dir_len + name.size() >= sizeof config_state.cfg_path) return 0;
  std::memcpy(config_state.cfg_path, dir.data(), dir.size());
  if (sep) config_state.cfg_path[dir.size()] = '\\';
  std::memcpy(config_state.cfg_path + dir_len, name.data(), name.size());
  config_state.cfg_path[dir_len + name.size()] = '\0';
  config_state.name_start = static_cast<int>(dir_len);
  return 1;
}


// Writes all n bytes. 1 written; 0 short or failed.
int write_all(int handle, const std::uint8_t* buf, int n) {
  int put = 0;
  while (put < n) {
    const int w = dos_write(handle, buf + put, static_cast<unsigned>(n - put));
    if (w <= 0) return 0;
    put += w;
  }
  return 1;
}

}  // namespace

int find_settings_file(const char* name, int* handle) {
  const char* rest = dos_getenv("PATH");
  if (rest == nullptr) rest = "";
  const std::string_view file(name);
  // After PATH, the user's own configuration directory.
  std::string user_dir = dos_user_config_dir();
  config_state.found_elsewhere = 0;
  set_cfg_path("", false, file);
  for (;;) {
    const int h = dos_open(config_state.cfg_path, DOS_READ_WRITE);
    if (h >= 0) {
      *handle = h;
      return 1;
    }
    ++config_state.found_elsewhere;
    for (;;) {
      if (*rest == '\0') {
        if (!user_dir.empty() && set_cfg_path(user_dir, true, file)) {
          user_dir.clear();
          break;
        }
        set_cfg_path("", false, file);
        return 0;
      }
      const char* end = std::strchr(rest, ';');
      if (end == nullptr) end = rest + std::strlen(rest);
      const std::string_view element(rest, static_cast<std::size_t>(end - rest));
      rest = *end == ';' ? end + 1 : end;
      const bool sep = !element.empty() && std::strchr("/\\:", element.back()) == nullptr;
      if (set_cfg_path(element, sep, file)) break;  // an element too long is skipped
    }
  }
}

int load_settings() {
  config_state.settings_out_of_range.clear();
  int handle = -1;
  if (!find_settings_file(kCfgName, &handle)) return 0;
  std::array<std::uint8_t, kCfgFileBytes> image;
  // Bytes a short file does not reach keep their current values.
  encode_settings(settings, image.data());
  const int got = read_all(handle, image.data(), 2);
  if (got != 2 || (image[0] | image[1] << 8) != kSettingsVersion) {
    dos_close(handle);
    dos_delete(config_state.cfg_path);
    set_cfg_path("", false, kCfgName);
    return -1;
  }
  read_all(handle, image.data() + 2, kSettingsBytes);
  dos_close(handle);
  decode_settings(image.data(), settings);
  config_state.settings_out_of_range = check_settings(settings);
  // A settings file borrowed from another directory must not reopen that
  // directory's files.
  if (config_state.found_elsewhere != 0) {
    for (auto& file : settings.buffer_files) std::memset(file, 0, sizeof file);
  }
  return 1;
}

int read_all(int handle, std::uint8_t* buf, int n) {
  int got = 0;
  while (got < n) {
    const int r = dos_read(handle, buf + got, static_cast<unsigned>(n - got));
    if (r < 0) return -1;
    if (r == 0) break;
    got += r;
  }
  return got;
}

int save_settings() {
  std::array<std::uint8_t, kCfgFileBytes> image;
  encode_settings(settings, image.data());
  if (config_state.file_message_row >= 0) image[cfg_offset::line_rows + LINE_MESSAGE] = static_cast<std::uint8_t>(config_state.file_message_row);
  const int failure = write_settings_file(config_state.cfg_path, image.data());
  if (failure != 0) {
    show_error(failure);
    return -1;
  }
  return 1;
}

int write_settings_file(const char* path, const std::uint8_t* image) {
  // A settings file that exists but may not be written stays as it is.
  const int old = dos_open(path, DOS_WRITE);
  if (old >= 0) {
    dos_close(old);
  } else if (dos_error() != DOS_FILE_NOT_FOUND) {
    return MSG_CANNOT_CREATE;
  }

  // Written like a text file: a temporary file of its own (another editor
  // ending at the same time has its own), committed, then in the old
  // file's place in one step, so NIB.CFG is always the old or the new one.
  // A settings file that is a symbolic link is written where it leads.
  char target[kFileNameBytes];
  if (dos_true_name(path, target, sizeof target) != 0) std::snprintf(target, sizeof target, "%s", path);
  const char* name = target;
  for (const char* c = target; *c != '\0'; ++c) {
    if (*c == '\\' || *c == ':') name = c + 1;
  }
  const std::size_t dir_len = static_cast<std::size_t>(name - target);
  char temp[kFileNameBytes + sizeof kTempName];
  std::memcpy(temp, target, dir_len);
  std::memcpy(temp + dir_len, kTempName, sizeof kTempName);
  const int handle = dos_create_temp(temp, DOS_ATTR_NORMAL, nullptr);
  if (handle < 0) return MSG_CANNOT_CREATE;
  int written = write_all(handle, image, kCfgFileBytes);
  written = written && dos_commit(handle) == 0;
  if (dos_close(handle) != 0 || !written) {
    dos_delete(temp);
    return MSG_WRITE_ERROR;
  }
  if (dos_replace(temp, target) != 0) {
    dos_delete(temp);
    return MSG_CANNOT_CREATE;
  }
  return 0;
}

}  // namespace nib
