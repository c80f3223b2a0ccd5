// Key-log replay benchmark (not a test): a log of 100,000 keys, typing and
// cursor moves with a recorded macro replayed now and then, fed back through
// the key layer into the editor on the headless screen, as the main loop
// does. Prints the keys replayed per second beside the target.
//   build/bin/macro_replay_bench [keys]     (default 100000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/commands/key_log.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/files/file_io.h"
#include "nib/platform/dos.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/reserved_rows.h"
#include "nib/text/editing.h"
#include "nib/text/text_store.h"

using namespace nib;

namespace {

using Clock = std::chrono::steady_clock;

constexpr KeyCode kEnter = 13, kCtrlF1 = 0x15E, kAltF1 = 0x168;
constexpr KeyCode kUp = 0x148, kDown = 0x150, kHome = 0x147, kEnd = 0x14F, kRight = 0x14D;

void type(std::vector<KeyCode>& keys, const std::string& text) {
  for (char c : text) keys.push_back(static_cast<unsigned char>(c));
}

// Macro 1 recorded first (a loop head and a newline), then lines typed,
// the macro replayed and the cursor moved about, until `count` keys.
std::vector<KeyCode> make_log(std::size_t count) {
  std::vector<KeyCode> keys{kCtrlF1};
  type(keys, "for (i = 0; i < n; i++) {");
  keys.push_back(kEnter);
  keys.push_back(kCtrlF1);
  for (int line = 0; keys.size() < count; ++line) {
    type(keys, "  total += value_" + std::to_string(line) + " * weight;");
    keys.push_back(kEnter);
    if (line % 3 == 0) keys.push_back(kAltF1);
    for (KeyCode k : {kUp, kEnd, kDown, kHome, kRight, kRight}) keys.push_back(k);
  }
  keys.resize(count);
  return keys;
}

bool starved = false;
KeyCode end_of_log() {
  starved = true;
  return ' ';
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? static_cast<std::size_t>(std::atol(argv[1])) : 100000;
  char dir[] = "/tmp/nXXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
  dos_init();
  settings = kDefaultSettings;
  install_hooks();
  video_use(&headless_video);
  headless_reset();
  headless_on_starve(end_of_log);
  if (!display_open() || !store_init()) return 1;
  init_reserved_rows();

  const std::vector<KeyCode> keys = make_log(count);
  {
    std::ofstream log("replay.log", std::ios::binary);
    for (KeyCode k : keys) {
      const auto w = static_cast<std::uint16_t>(k);
      log.put(static_cast<char>(w & 0xFF)).put(static_cast<char>(w >> 8));
    }
  }
  key_log.log_in = open_file("replay.log", DOS_READ);
  if (key_log.log_in < 0) return 1;

  long values = 0;
  const auto start = Clock::now();
  while (!starved) {
    const int input = get_input(INPUT_EDIT);
    if (input == 0) continue;
    ++values;
    if (input > 0) {
      type_char(input);
    } else {
      dispatch_command(-input);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long characters = current_buffer.length;
  display_close();
  std::filesystem::remove_all(dir);

  std::printf("%zu keys replayed from a key log (%ld input values with the macro's, %ld characters typed) in %.3f s\n",
              count, values, characters, seconds);
  std::printf("keys per second: %.0f (target at least 500000)\n", static_cast<double>(count) / seconds);
  return 0;
}
