#include "nib/core/headless.h"

#include <cstdlib>
#include <string>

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
