// A small program for the terminal tests: opens the display, draws cells in
// colours and code page 437 glyphs, and writes every key, mouse event and
// break it sees to a log file until it reads 'Q'; 'R' closes and reopens it.
//   display_probe LOG [MODE]
#include <cstdio>
#include <cstdlib>

#include "nib/base/settings.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/mouse_driver.h"
#include "nib/screen/display.h"

namespace nib {
[[gnu::weak]] Settings settings{};
}

namespace {

FILE* out;

void draw(int col, int row, int attribute, const char* text) {
  nib::set_attribute(attribute);
  nib::move_cursor(col, row);
  while (*text) nib::put_char(static_cast<unsigned char>(*text++));
}

void on_mouse(unsigned events) {
  int buttons, x, y;
  nib::mouse_get_position(&buttons, &x, &y);
  std::fprintf(out, "mouse %X %d,%d %d\n", events, x, y, buttons);
  std::fflush(out);
}

void draw_screen() {
  draw(0, 0, 0x1F, "NIB display probe");
  draw(0, 1, 0x4E, "\xC9\xCD\xBB \xAB \x82 \xB0\xB1\xB2 \x01");
  draw(0, 2, 0xE1, "bright background");
  draw(0, 3, 0x07, "keys:");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  out = std::fopen(argv[1], "w");
  if (!out) return 2;
  nib::settings.video_mode = static_cast<std::int16_t>(argc > 2 ? std::atoi(argv[2]) : 3);
  if (!nib::display_open()) return 1;
  nib::break_handler_install();
  if (nib::mouse_driver_open(nib::settings.screen_last_row + 1)) {
    nib::mouse_set_handler(0x7F, on_mouse);
    nib::mouse_show();
  }
  draw_screen();
  std::fprintf(out, "rows %d\n", nib::settings.screen_last_row + 1);
  std::fflush(out);
  for (;;) {
    nib::move_cursor(6, 3);
    nib::show_cursor();
    nib::KeyCode k = nib::bios_wait_key();
    if (nib::interrupt_flag()) {
      std::fprintf(out, "interrupt %d\n", nib::interrupt_flag());
      nib::clear_interrupt_flag();
    }
    std::fprintf(out, "key %X\n", static_cast<unsigned>(k));
    std::fflush(out);
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(k));
    draw(6, 3, 0x0A, text);
    if (k == 'Q') break;
    if (k == 'R') {  // give the terminal back and take it again, as around a DOS command
      nib::display_close();
      std::printf("between runs\n");
      std::fflush(stdout);
      if (!nib::display_open()) return 1;
      draw_screen();
    }
  }
  nib::mouse_driver_close();
  nib::display_close();
  std::printf("probe done\n");
  return 0;
}
