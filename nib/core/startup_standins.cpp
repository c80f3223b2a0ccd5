// STAND-INS: see startup_standins.h.
#include "nib/core/startup_standins.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "nib/config/settings.h"
#include "nib/core/editor.h"
#include "nib/files/edit_buffer.h"
#include "nib/files/standin_log.h"
#include "nib/platform/dos.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/display.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"
#include "nib/text/text_store.h"

namespace nib {
namespace {

constexpr int kMaxDeferred = 8;
std::vector<int> deferred;  // command values get_input returns first, last pushed first

bool closes_menu(int c) { return (c >= 51 && c <= 60) || (c >= 125 && c <= 129); }

// A raw key as get_input in `mode` gives it.
int standin_translate(KeyCode k, int mode) {
  if (k == -1) return INPUT_MOUSE_CANCEL;
  if (mode != INPUT_EDIT && k == 27) return INPUT_CANCEL;
  if (k > 0 && k < 32) return -settings.key_map[k - 1];
  if (k >= 32 && k < 256) return k;
  if (k < KEYCODE_EXTENDED || k >= KEYCODE_EXTENDED + 256) return 0;
  const int c = settings.key_map[32 + (k - KEYCODE_EXTENDED)];
  if (menu_depth != 0 && closes_menu(c)) {
    defer_input(-c);
    return INPUT_CANCEL;
  }
  return -c;
}

}  // namespace

void install_handlers() { break_handler_install(); }
void remove_handlers() { break_handler_remove(); }
void clear_key_prefix() {}

int get_input(int mode) {
  for (;;) {
    if (!deferred.empty()) {
      const int value = deferred.back();
      deferred.pop_back();
      return value;
    }
    KeyCode k = pending_key > 0 ? static_cast<KeyCode>(pending_key) : KEYCODE_NONE;
    pending_key = 0;
    if (k == KEYCODE_NONE) k = poll_key();
    if (k == KEYCODE_NONE) {
      update_status();
      k = wait_key();
    }
    if (const int value = standin_translate(k, mode)) return value;
  }
}

KeyCode poll_key() { return bios_poll_key(); }

void defer_input(int value) {
  if (static_cast<int>(deferred.size()) < kMaxDeferred) deferred.push_back(value);
}

KeyCode wait_key() { return bios_wait_key(); }

void init_menus() {}

void build_ruler() {}
void type_char(int) {}

int dispatch_low(int code) {
  keymap_guard();
  switch (code) {
    case CMD_SAVE_ALL:
    case CMD_SAVE_EXIT:
    case CMD_EXIT:
      exit_editor(code, EXIT_TO_DOS);
      return 1;
    case CMD_CONFIGURE:
      exit_editor(code, EXIT_FOR_CONFIGURE);
      return 1;
    case CMD_MAKE:
      exit_editor(code, EXIT_FOR_MAKE);
      return 1;
    default:
      return 0;
  }
}

int dispatch_high(int) { return 1; }

char file_input[80] = "";

int load_file(const char* name) {
  std::string path = name;
  for (char& c : path) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (path.size() < 2 || path[1] != ':') {
    char cwd[128] = "";
    dos_get_cwd(dos_get_drive(), cwd, sizeof cwd);
    std::string dir = std::string("c:\\") + cwd;
    for (char& c : dir) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (dir.back() != '\\') dir += '\\';
    path = path[0] == '\\' ? "c:" + path : dir + path;
  }
  if (path.size() >= sizeof current_buffer.file_name) return 0;
  standin_note_here("load " + path);
  const int handle = dos_open(path.c_str(), DOS_READ);
  if (handle >= 0) {
    std::string text;
    char buf[4096];
    int n = 0;
    while ((n = dos_read(handle, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    dos_close(handle);
    text = text.substr(0, text.find('\x1A'));
    std::erase(text, '\r');
    insert_or_report(text.data(), static_cast<std::int32_t>(text.size()));
  }
  std::strcpy(current_buffer.file_name, path.c_str());
  current_buffer.has_file = 1;
  current_buffer.modified = 0;
  return 1;
}

void close_key_logs() {}

}  // namespace nib
