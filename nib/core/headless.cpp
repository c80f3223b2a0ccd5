#include "nib/core/headless.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "nib/menus/key_names.h"
#include "nib/platform/console.h"
#include "nib/platform/dos.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"

namespace nib {
namespace {

bool headless = false;

// The whole file at DOS path `path` into *text. 1 read; 0 it cannot be read.
int read_file(const char* path, std::string* text) {
  const int handle = dos_open(path, DOS_READ);
  if (handle < 0) return 0;
  char buf[4096];
  int n = 0;
  while ((n = dos_read(handle, buf, sizeof buf)) > 0) text->append(buf, static_cast<std::size_t>(n));
  dos_close(handle);
  return n == 0;
}

// The key script has run out while the editor waits for a key: the screen
// it shows then is the script's last (the key-script tests compare it), and
// the editor stops as it did without the handler.
KeyCode script_ran_out() {
  headless_dump_screen();
  console_write("headless screen: a key was awaited after the key script ran out\n");
  std::abort();
}

// Key names beyond the table's: the key cap of cr (^M).
struct KeyAlias {
  std::string_view name;
  KeyCode key;
};
constexpr KeyAlias kKeyAliases[] = {{"Enter", 13}};

// The key one name stands for: the key-name table's, an alias, or a single
// character itself; 0 for none.
KeyCode key_of_word(std::string_view name) {
  if (const KeyCode k = key_of_name(name)) return k;
  for (const KeyAlias& a : kKeyAliases)
    if (name == a.name) return a.key;
  if (name.size() == 1) return static_cast<KeyCode>(static_cast<unsigned char>(name[0]));
  return 0;
}

constexpr int kNameWordsMax = 2;  // the longest names have two words ("Shift F7", "Bksp (^H)")

// Queues the keys a line of key names gives: at each word the longest run
// of words that names a key. 1 done; 0 some word is no key.
int queue_names(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; (at = line.find_first_not_of(" \t\r", at)) != std::string_view::npos;) {
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  std::vector<KeyCode> keys;
  for (std::size_t w = 0; w < words.size();) {
    KeyCode key = 0;
    std::size_t n = std::min<std::size_t>(kNameWordsMax, words.size() - w);
    for (; n > 0; --n) {
      std::string name(words[w]);
      for (std::size_t i = 1; i < n; ++i) name += " " + std::string(words[w + i]);
      key = n == 1 ? key_of_word(name) : key_of_name(name);
      if (key != 0) break;
    }
    if (key == 0) return 0;
    keys.push_back(key);
    w += n;
  }
  for (const KeyCode k : keys) headless_push_key(k);
  return 1;
}

// Queues the keys of one script line. 1 done (also for a skipped line);
// 0 the line is no key.
int queue_line(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string::npos || line[start] == '#') return 1;
  if (line[start] == '"') {
    for (std::size_t i = start + 1; i < line.size() && line[i] != '"'; ++i) {
      headless_push_key(static_cast<KeyCode>(static_cast<unsigned char>(line[i])));
    }
    return 1;
  }
  if (line[start] < '0' || line[start] > '9') return queue_names(std::string_view(line).substr(start));
  char* end = nullptr;
  const long key = std::strtol(line.c_str() + start, &end, 0);
  const std::size_t rest = line.find_first_not_of(" \t\r", static_cast<std::size_t>(end - line.c_str()));
  if (end == line.c_str() + start || rest != std::string::npos || key <= 0 || key > 0x1FF) return 0;
  headless_push_key(static_cast<KeyCode>(key));
  return 1;
}

}  // namespace

int headless_setup() {
  const char* script = dos_getenv("NIB_HEADLESS");
  if (script == nullptr) return 0;
  std::string text;
  if (!read_file(script, &text)) {
    console_write((std::string("nibedit: cannot read the key script ") + script + "\n").c_str());
    return -1;
  }
  video_use(&headless_video);
  headless_reset();
  headless_on_starve(script_ran_out);
  headless = true;
  std::size_t at = 0;
  for (int number = 1; at < text.size(); ++number) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (!queue_line(text.substr(at, end - at))) {
      console_write((std::string("nibedit: ") + script + " line " + std::to_string(number) +
                     ": not a key\n").c_str());
      return -1;
    }
    at = end + 1;
  }
  return 1;
}

void headless_dump_screen() {
  const char* out = dos_getenv("NIB_HEADLESS_SCREEN");
  if (!headless || out == nullptr) return;
  display_flush();
  const int rows = headless_rows();
  if (rows == 0) return;
  const std::uint16_t* cells = headless_screen();
  std::string text;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < kVideoCols; ++c) row += static_cast<char>(cells[r * kVideoCols + c] & 0xFF);
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + "\n";
  }
  text += "----\n";
  int handle = dos_open(out, DOS_WRITE);
  if (handle >= 0) {
    dos_seek(handle, 0, DOS_SEEK_END);
  } else {
    handle = dos_create(out, DOS_ATTR_NORMAL);
  }
  if (handle < 0) return;
  dos_write(handle, text.data(), static_cast<unsigned>(text.size()));
  dos_close(handle);
}

}  // namespace nib
