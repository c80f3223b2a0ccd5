// get_input and translate_key: raw keys to input values through the key
// map, the deferred commands and the sticky cancel, and the idle work done
// while no key waits.
#include "nib/screen/key_input.h"

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/key_map.h"
#include "nib/base/settings.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"

namespace nib {


namespace {

constexpr KeyCode kEsc = 27;
constexpr KeyCode kMouseClick = -1;  // a click the help viewer or the pick list handles
constexpr int kMenuLetterOffset = 64;  // Ctrl F is the letter F in a menu

// Opens a menu (File to Text) or selects a buffer.
bool is_menu_or_buffer_command(int c) {
  return (c >= CMD_MENU_FILE && c <= CMD_MENU_TEXT) || (c >= CMD_BUFFER_1 && c <= CMD_BUFFER_5);
}

void place_cursor(int mode) {
  move_cursor(current_buffer.cursor_col, current_buffer.cursor_row);
  if (mode != INPUT_MENU) show_cursor();
}

// The text window waits to be drawn, and owns the screen.
bool window_to_draw() { return window_hooks.rows_pending() && screen.menu_depth != -1; }

}  // namespace

// More than kDeferredMax waiting commands cannot come from one prompt or
// menu; a value past that is dropped (its key still cancels).
void defer_input(int value) {
  if (screen.deferred.count < kDeferredMax) screen.deferred.values[static_cast<std::size_t>(screen.deferred.count++)] = value;
}

int translate_key(KeyCode k, int mode) {
  if (k == kMouseClick) return INPUT_MOUSE_CANCEL;
  if (mode != INPUT_EDIT && k == kEsc) return INPUT_CANCEL;
  const int c = keymap_command(settings.key_map, k);
  if (k >= 1 && k < 32) {
    if (mode == INPUT_MENU && c != CMD_NEWLINE && c != CMD_NEWLINE_ALT && c != CMD_BACKSPACE)
      return k + kMenuLetterOffset;
    return -c;
  }
  if (k >= 32 && k < 256) return k;
  if (keymap_index(k) < 0) return INPUT_NOTHING;
  if (screen.menu_depth != 0 && is_menu_or_buffer_command(c)) {
    defer_input(-c);
    return INPUT_CANCEL;
  }
  return -c;
}

int get_input(int mode) {
  if (mode <= 0) {
    screen.sticky_cancel = 0;
  } else if (screen.sticky_cancel != 0) {
    return screen.sticky_cancel;
  }
  place_cursor(mode);
  bool first_pass = true;
  int result = INPUT_NOTHING;
  for (;;) {
    check_termination();  // a signal that ends the editor: here, between operations
    if (screen.deferred.count > 0) {
      result = screen.deferred.values[static_cast<std::size_t>(--screen.deferred.count)];
      break;
    }
    if (check_interrupt() && mode >= INPUT_EDIT) {
      screen.sticky_cancel = INPUT_CANCEL;
      return INPUT_CANCEL;
    }
    int raw = screen.pending_key;
    screen.pending_key = 0;
    if (macro_status.playing) {
      // Macro entries are stored translated: the value taken is the result.
      if (const int next = key_taps.macro_next_entry()) {
        screen.pending_key = next;
      } else {
        key_taps.macro_end_reached();
      }
      result = raw;
      break;
    }
    if (raw == -1) raw = 0;  // output was held back: no key is waiting
    if (raw == 0) raw = first_pass || window_to_draw() ? poll_key() : wait_key();
    if (check_interrupt() && mode >= INPUT_EDIT) {
      screen.sticky_cancel = INPUT_CANCEL;
      return INPUT_CANCEL;
    }
    if (raw != 0) {
      result = translate_key(static_cast<KeyCode>(raw), mode);
      if (result != INPUT_NOTHING) break;
      // A key that means nothing (an unbound one, or the empty key the mouse
      // answers after acting itself): look again before blocking, so that
      // what the mouse driver holds by now is seen and what moved is drawn.
      first_pass = true;
      continue;
    }
    if (first_pass) {
      update_status();
      first_pass = screen.pending_key != 0;  // the status line yielded to a key: look again
    }
    if (window_to_draw()) window_hooks.draw_rows();
    place_cursor(mode);
  }
  if (result != INPUT_NOTHING) key_taps.macro_record(result);
  return result;
}

}  // namespace nib
