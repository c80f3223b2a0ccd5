// The headless screen: an in-memory copy of what the terminal would show and
// a scripted queue of keys, for tests that drive the editor without one.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "nib/platform/video.h"

namespace nib {

namespace {

struct Headless {
  int rows = 25, cols = 80;         // the size the "terminal" claims
  int open_rows = 0;                // rows while open, 0 while closed
  std::vector<std::uint16_t> shown; // what the last show put on the screen
  int cursor_row = kVideoMaxRows, cursor_col = 0;  // the shown cursor
  int beeps = 0, shows = 0;
  bool mouse = false;
  bool reporting = false;
  std::deque<KeyCode> keys;         // the key script
  KeyCode (*starve)() = nullptr;    // asked for a key when the script is empty
};

Headless h;

int size(int* rows, int* cols) {
  *rows = h.rows;
  *cols = h.cols;
  return 1;
}

int open(int rows, bool) {
  h.open_rows = rows;
  h.shown.assign(static_cast<std::size_t>(rows * kVideoCols), 0x0720);
  return 1;
}

void close() {
  h.open_rows = 0;
  h.reporting = false;
}

void show(const std::uint16_t* cells, int rows) {
  h.shown.assign(cells, cells + rows * kVideoCols);
  ++h.shows;
}

void cursor(int row, int col) {
  h.cursor_row = row;
  h.cursor_col = col;
}

void beep() { ++h.beeps; }

KeyCode read_key(int wait_ms) {
  if (!h.keys.empty()) {
    KeyCode k = h.keys.front();
    h.keys.pop_front();
    return k;
  }
  if (wait_ms >= 0) return 0;
  if (h.starve) return h.starve();
  std::fprintf(stderr, "headless screen: a key was awaited after the key script ran out\n");
  std::abort();
}

void pump() {}

int mouse_reporting(bool on) {
  h.reporting = on && h.mouse;
  return h.mouse ? 1 : 0;
}

}  // namespace

const VideoBackend headless_video = {"headless", size, open, close, show, cursor, beep, read_key, pump, mouse_reporting};

void headless_reset() { h = Headless{}; }
void headless_set_size(int rows, int cols) {
  h.rows = rows;
  h.cols = cols;
}
void headless_set_mouse(bool present) { h.mouse = present; }
void headless_push_key(KeyCode key) { h.keys.push_back(key); }
int headless_keys_left() { return static_cast<int>(h.keys.size()); }
void headless_on_starve(KeyCode (*handler)()) { h.starve = handler; }
int headless_beeps() { return h.beeps; }
int headless_shows() { return h.shows; }
const std::uint16_t* headless_screen() { return h.shown.data(); }
int headless_rows() { return h.open_rows; }
int headless_cursor_row() { return h.cursor_row; }
int headless_cursor_col() { return h.cursor_col; }

}  // namespace nib
