// What a DOS mouse driver keeps, fed from the terminal's mouse reports
// (xterm SGR mode, button and motion events): the pointer in virtual pixels
// (column * 8, row * 8), the buttons held, press and release counts and
// positions per button, and whether the pointer is shown. The queries answer
// as the mouse driver's functions did. The pointer is drawn by the terminal
// backend as a text pointer: the cell under it shown as
// (cell & screen_mask) ^ pointer_mask.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

enum MouseButton : int { MOUSE_LEFT = 0, MOUSE_RIGHT = 1, MOUSE_MIDDLE = 2 };

// Event bits of the handler mask, as the driver's.
enum MouseEvent : unsigned {
  MOUSE_MOVED = 0x01,
  MOUSE_LEFT_PRESSED = 0x02,
  MOUSE_LEFT_RELEASED = 0x04,
  MOUSE_RIGHT_PRESSED = 0x08,
  MOUSE_RIGHT_RELEASED = 0x10,
  MOUSE_MIDDLE_PRESSED = 0x20,
  MOUSE_MIDDLE_RELEASED = 0x40,
};

struct MouseButtonLog {
  std::uint16_t presses;    // presses since the last press query
  std::uint16_t releases;   // releases since the last release query
  std::int16_t press_x;     // pointer x at the last press
  std::int16_t press_y;     // pointer y at the last press
  std::int16_t release_x;   // pointer x at the last release
  std::int16_t release_y;   // pointer y at the last release
};

struct MouseDriver {
  std::uint8_t present;       // 1 between open and close on a screen with a mouse
  std::uint8_t reported;      // the terminal has reported where the pointer is since open
  std::int16_t x;             // pointer x in virtual pixels, column * 8
  std::int16_t y;             // pointer y in virtual pixels, row * 8
  std::uint16_t buttons;      // held now: bit 0 left, bit 1 right, bit 2 middle
  std::int16_t show_level;    // 0 shown; each hide lowers it, each show raises it back to 0
  std::int16_t min_x, max_x;  // horizontal range the pointer is kept in
  std::int16_t min_y, max_y;  // vertical range the pointer is kept in
  std::uint16_t screen_mask;  // text pointer: AND mask of the cell under it
  std::uint16_t pointer_mask; // text pointer: XOR mask of the cell under it
  std::array<MouseButtonLog, 3> log;  // per MouseButton
  unsigned handler_mask;      // events that call the handler
  void (*handler)(unsigned events);  // the event handler, or null
};

extern MouseDriver mouse_driver;

// Reset (function 0): forgets everything, pointer hidden (level -1) at the
// screen's centre, ranges the whole 80 x rows screen; switches reporting on.
// 1 when a mouse is present, 0 when not (every query then answers nothing).
int mouse_driver_open(int rows);
void mouse_driver_close();  // reporting off, not present

void mouse_show();           // function 1
void mouse_hide();           // function 2
int mouse_pointer_shown();   // 1 when the pointer is shown
// 1 when the pointer is shown and the terminal has said where it is: until
// then the pointer would stand at the centre, where no pointer may be (a
// terminal that never reports the mouse).
int mouse_pointer_drawn();
void mouse_get_position(int* buttons, int* x, int* y);     // function 3
void mouse_set_position(int x, int y);                     // function 4 (clamped to the ranges)
int mouse_get_press(int button, int* x, int* y);           // function 5: count since last call
int mouse_get_release(int button, int* x, int* y);         // function 6: count since last call
void mouse_set_x_range(int min, int max);                  // function 7
void mouse_set_y_range(int min, int max);                  // function 8
void mouse_set_text_pointer(std::uint16_t screen_mask, std::uint16_t pointer_mask);  // function 10
void mouse_set_handler(unsigned mask, void (*handler)(unsigned events));             // function 12

// One SGR report from the terminal: `code` the report's button number (low
// two bits the button 0 left, 1 middle, 2 right, 3 none; +4 shift, +8 meta,
// +16 ctrl, +32 motion, +64 wheel), `release` for the final 'm', and the
// 0-based cell. Updates the state and calls the handler.
void mouse_report(int code, bool release, int col, int row);

}  // namespace nib
