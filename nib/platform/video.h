// The screen and keyboard under the display driver. A backend shows the
// driver's cell array (PC video memory: character in the low byte, attribute
// in the high byte of each 16-bit word, row r column c at r * 80 + c) and
// hands out raw keys. Two exist: the terminal through ncursesw, and a
// headless one (an in-memory screen and a scripted queue of keys) for tests.
#pragma once

#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

constexpr int kVideoCols = 80;      // every mode is 80 columns wide
constexpr int kVideoMinRows = 25;   // a smaller terminal is refused
constexpr int kVideoMaxRows = 255;  // rows beyond this are not used

struct VideoBackend {
  const char* name;  // "terminal" or "headless"
  // The terminal's size as it is now: 1, or 0 when there is no terminal.
  int (*size)(int* rows, int* cols);
  // Takes the screen (alternate screen, raw mode) with `rows` rows, all
  // blank. 1, or 0 when the terminal cannot be driven, after a console line.
  int (*open)(int rows, bool monochrome);
  void (*close)();  // gives the screen back as it was before open
  // Shows `cells` (rows * 80 words) and the cursor; sends only the cells that
  // differ from what the screen shows.
  void (*show)(const std::uint16_t* cells, int rows);
  // Where the cursor is shown from the next show on; a row beyond the last
  // hides it.
  void (*cursor)(int row, int col);
  void (*beep)();
  // The next key, waiting up to `wait_ms` (-1: as long as it takes) for
  // input. 0 when nothing came, or when what came was no key: a mouse report
  // (it went to the mouse driver) or a character with no code page 437 code.
  // Ctrl-\ sets the interrupt flag and comes out as 0x100, the empty key the
  // PC's Ctrl-Break left in the keyboard buffer, so a waiting caller wakes.
  KeyCode (*read_key)(int wait_ms);
  // Takes in what was typed so far without waiting (so a Ctrl-\ typed during
  // a long operation raises the interrupt flag); the keys wait for read_key.
  void (*pump)();
  // Mouse reporting on or off; answers 1 when this screen has a mouse.
  int (*mouse_reporting)(bool on);
};

extern const VideoBackend terminal_video;
extern const VideoBackend headless_video;

// The backend the display driver uses (the terminal unless a test chose the
// headless one). Changed only while the display is closed.
const VideoBackend* video_backend();
void video_use(const VideoBackend* backend);

// Headless backend controls, for tests.
void headless_reset();                      // 80x25, no keys, no mouse, nothing shown
void headless_set_size(int rows, int cols);  // the size the headless "terminal" claims
void headless_set_mouse(bool present);
void headless_push_key(KeyCode key);         // appended to the key script
int headless_keys_left();
// Called when a key is awaited with the script empty; answers the key to use.
// Without one the process stops with a message: a test that runs out of keys
// would otherwise hang.
void headless_on_starve(KeyCode (*handler)());
int headless_beeps();                        // bells so far
int headless_shows();                        // shows so far
const std::uint16_t* headless_screen();      // what the last show put on the screen
int headless_rows();                         // its rows (0 while closed)
int headless_cursor_row();                   // the shown cursor; a row beyond the last: hidden
int headless_cursor_col();

}  // namespace nib
