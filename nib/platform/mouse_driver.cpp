/*
 * Keeps one global mouse state that terminal reports change and the query functions read.
 * mouse_driver_open resets it and has to come first, since mouse_report drops reports while no
 * mouse is present. An accepted report moves the pointer, clamps it to the ranges, records button
 * changes and calls the handler last. Press and release counts build up in the log until a query
 * takes them.
 */
#include "nib/platform/mouse_driver.h"

#include <algorithm>

#include "nib/platform/video.h"

namespace nib {

MouseDriver mouse_driver = {};

namespace {

// SGR button numbers (0 left, 1 middle, 2 right) in the driver's order.
constexpr int kSgrToButton[3] = {MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT};
// Indexed in the driver's order, so the right button's bit comes before the middle one's, unlike
// in the SGR numbering.
constexpr unsigned kPressEvent[3] = {MOUSE_LEFT_PRESSED, MOUSE_RIGHT_PRESSED, MOUSE_MIDDLE_PRESSED};
constexpr unsigned kReleaseEvent[3] = {MOUSE_LEFT_RELEASED, MOUSE_RIGHT_RELEASED, MOUSE_MIDDLE_RELEASED};

void clamp_position() {
  MouseDriver& m = mouse_driver;
  // std::clamp needs min <= max, which is why the range setters put their two arguments in order.
  m.x = std::clamp(m.x, m.min_x, m.max_x);
  m.y = std::clamp(m.y, m.min_y, m.max_y);
}

bool valid_button(int button) { return button >= 0 && button < 3; }

// A press or release count since the last query, with its last position.
int take_count(std::uint16_t* count, int at_x, int at_y, int* x, int* y) {
  int n = *count;
  *count = 0;
  *x = at_x;
  *y = at_y;
  return n;
}

}  // namespace

int mouse_driver_open(int rows) {
  MouseDriver& m = mouse_driver;
  m = MouseDriver{};
  m.min_x = 0;
  m.max_x = (kVideoCols - 1) * 8;
  m.min_y = 0;
  m.max_y = static_cast<std::int16_t>((rows - 1) * 8);
  m.x = static_cast<std::int16_t>(kVideoCols / 2 * 8);
  m.y = static_cast<std::int16_t>(rows / 2 * 8);
  m.show_level = -1;
  m.screen_mask = 0x77FF;  // the driver's default text pointer: colours reversed
  m.pointer_mask = 0x7700;
  m.present = video_backend()->mouse_reporting(true) ? 1 : 0;
  return m.present;
}

void mouse_driver_close() {
  // Has to come before the reset, which clears the flag that says reporting was switched on.
  if (mouse_driver.present) video_backend()->mouse_reporting(false);
  mouse_driver = MouseDriver{};
}

void mouse_show() {
  // The level stops at 0, so extra shows are not saved up. From -1 after open, one hide gives -2
  // and it then takes two shows to bring the pointer back.
  if (mouse_driver.show_level < 0) ++mouse_driver.show_level;
}

void mouse_hide() { --mouse_driver.show_level; }

int mouse_pointer_shown() { return mouse_driver.present && mouse_driver.show_level == 0; }
int mouse_pointer_drawn() { return mouse_pointer_shown() && mouse_driver.reported; }

void mouse_get_position(int* buttons, int* x, int* y) {
  *buttons = mouse_driver.buttons;
  *x = mouse_driver.x;
  *y = mouse_driver.y;
}

void mouse_set_position(int x, int y) {
  mouse_driver.x = static_cast<std::int16_t>(x);
  mouse_driver.y = static_cast<std::int16_t>(y);
  clamp_position();
}

int mouse_get_press(int button, int* x, int* y) {
  // An unknown button gives 0 and leaves *x and *y unwritten.
  if (!valid_button(button)) return 0;
  MouseButtonLog& l = mouse_driver.log[button];
  return take_count(&l.presses, l.press_x, l.press_y, x, y);
}

int mouse_get_release(int button, int* x, int* y) {
  if (!valid_button(button)) return 0;
  MouseButtonLog& l = mouse_driver.log[button];
  return take_count(&l.releases, l.release_x, l.release_y, x, y);
}

void mouse_set_x_range(int min, int max) {
  mouse_driver.min_x = static_cast<std::int16_t>(std::min(min, max));
  mouse_driver.max_x = static_cast<std::int16_t>(std::max(min, max));
  clamp_position();
}

void mouse_set_y_range(int min, int max) {
  mouse_driver.min_y = static_cast<std::int16_t>(std::min(min, max));
  mouse_driver.max_y = static_cast<std::int16_t>(std::max(min, max));
  clamp_position();
}

void mouse_set_text_pointer(std::uint16_t screen_mask, std::uint16_t pointer_mask) {
  mouse_driver.screen_mask = screen_mask;
  mouse_driver.pointer_mask = pointer_mask;
}

void mouse_set_handler(unsigned mask, void (*handler)(unsigned events)) {
  mouse_driver.handler_mask = mask;
  mouse_driver.handler = handler;
}

void mouse_report(int code, bool release, int col, int row) {
  MouseDriver& m = mouse_driver;
  if (!m.present) return;
  std::int16_t old_x = m.x, old_y = m.y;
  m.reported = 1;
  m.x = static_cast<std::int16_t>(col * 8);
  m.y = static_cast<std::int16_t>(row * 8);
  clamp_position();
  // Compared after clamping: with max_x at 632, a pointer already there and reported at column 90
  // stays put and counts as no move.
  unsigned events = (m.x != old_x || m.y != old_y) ? unsigned{MOUSE_MOVED} : 0u;
  int sgr = code & 3;
  bool motion = code & 32, wheel = code & 64;
  // Wheel and motion reports only move the pointer; held buttons and counts stay as they are.
  if (!wheel && !motion) {
    // An old-style release names no button: every held one is let go.
    for (int b = 0; b < 3; ++b) {
      // The test against 3 comes first and keeps the index inside the table. A middle press has
      // code 1, which maps to button 2: it sets bit 2 of the held buttons and adds event 0x20.
      bool named = sgr != 3 && kSgrToButton[sgr] == b;
      bool held = m.buttons & (1u << b);
      MouseButtonLog& l = m.log[b];
      if (release && (named || (sgr == 3 && held))) {
        m.buttons &= static_cast<std::uint16_t>(~(1u << b));
        ++l.releases;
        l.release_x = m.x;
        l.release_y = m.y;
        events |= kReleaseEvent[b];
      } else if (!release && named) {
        m.buttons |= static_cast<std::uint16_t>(1u << b);
        ++l.presses;
        l.press_x = m.x;
        l.press_y = m.y;
        events |= kPressEvent[b];
      }
    }
  }
  // Called last, so the handler sees the finished state; it gets only the events its mask asks
  // for.
  if (m.handler && (events & m.handler_mask)) m.handler(events & m.handler_mask);
}

}  // namespace nib
