// The mouse layer: clicks and movements of the host mouse driver turned into
// the keys the menus, prompts and the text window already understand, or
// acted on directly (the cursor moved to a click, a block marked with the
// right button).
#include "nib/screen/mouse.h"

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/platform/mouse_driver.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"

namespace nib {

MenuView menu_view{};
MouseLayer mouse_layer{};

namespace {

constexpr int kPixelsPerCell = 8;
constexpr std::uint16_t kScreenMask = 0xFFFF;   // the text pointer keeps the cell ...
constexpr std::uint16_t kPointerMask = 0xF700;  // ... with its colours turned round
constexpr int kBoxWidth = 26;                   // a pull-down box's inside width
constexpr KeyCode kEnter = 13;
constexpr KeyCode kEsc = 27;
constexpr KeyCode kHandledClick = -1;  // the help viewer or the pick list takes the click
// After acting on a click itself the layer answers the empty key (scan code
// 0, never bound), as Ctrl-Break leaves it: a read waiting for a key wakes,
// and get_input draws what moved and takes any key the drawing polled.
constexpr KeyCode kActed = KEYCODE_EXTENDED;

struct Cell {
  int row;  // screen row
  int col;  // screen column
};

Cell cell_of(int x, int y) { return {y / kPixelsPerCell, x / kPixelsPerCell}; }

void on_mouse_event(unsigned events) {
  if (events & MOUSE_MOVED) ++screen.mouse_motions;
  if (screen.mouse_state == 2) {  // moving the mouse brings back a pointer that typing hid
    mouse_show();
    screen.mouse_state = 1;
  }
}

void queue(KeyCode k) {
  if (mouse_layer.queued < kClickQueueMax) mouse_layer.queue[static_cast<std::size_t>(mouse_layer.queued++)] = k;
}

bool prompt_open() { return screen.prompt_active != 0; }

bool in_text_window(const Cell& at) { return at.row >= screen.window_top_row && at.row <= settings.screen_last_row; }

// The text window is being edited: no menu, no prompt.
bool in_main_loop() { return screen.menu_depth == 0 && !prompt_open(); }

// The bar item whose columns hold `col` (the last one starting at or before
// it), or -1 when the bar has no items.
int bar_item_at(int col) {
  int item = -1;
  for (int i = 0; i < kMenuViewItems && menu_view.item_hot[static_cast<std::size_t>(i)] != 0; ++i) {
    if (menu_view.item_col[static_cast<std::size_t>(i)] <= col || item < 0) item = i;
  }
  return item;
}

KeyCode hot_letter(int item) { return item < 0 ? 0 : static_cast<unsigned char>(menu_view.item_hot[static_cast<std::size_t>(item)]); }

bool in_box(const Cell& at) {
  return at.row >= menu_view.box_row && at.row < menu_view.box_row + menu_view.box_height &&
         at.col >= menu_view.box_col && at.col < menu_view.box_col + kBoxWidth;
}

// The next key of a click's walk to its box item: an arrow towards it,
// Enter on it, 0 (and the walk dropped) once that box no longer reads.
KeyCode click_walk() {
  const Cell at{mouse_layer.click_row, mouse_layer.click_col};
  const bool box_reads = screen.menu_depth > 0 && menu_view.box_open && !menu_view.bar_active && !prompt_open() && in_box(at);
  const int highlighted = menu_view.box_row + menu_view.current_item;
  if (box_reads && at.row < highlighted) return KEYCODE_UP;
  if (box_reads && at.row > highlighted) return KEYCODE_DOWN;
  mouse_layer.click_row = 0;
  return box_reads ? kEnter : 0;
}

KeyCode toward(int target, int current) {
  if (target > current) return KEYCODE_RIGHT;
  if (target < current) return KEYCODE_LEFT;
  return 0;
}

// Moves the cursor onto the character shown at `at`.
void cursor_to_cell(const Cell& at) {
  window_hooks.cursor_to_cell(at.row + current_buffer.top_line - screen.window_top_row, at.col + current_buffer.left_col);
  move_cursor(current_buffer.cursor_col, current_buffer.cursor_row);
  update_status();
}

KeyCode right_pressed(const Cell& at) {
  screen.right_in_text = false;
  if (screen.menu_depth != 0 || prompt_open()) return kEsc;
  if (!in_text_window(at)) return 0;
  cursor_to_cell(at);
  run_command(CMD_BLOCK_START);
  screen.right_in_text = true;
  return kActed;
}

KeyCode left_pressed(const Cell& at) {
  screen.left_in_text = false;
  if (screen.menu_depth == -1) return kHandledClick;
  if (prompt_open()) return kEnter;
  const int item = bar_item_at(at.col);
  if (screen.menu_depth == 0) {
    if (at.row == 0 && screen.menubar_mode && item >= 0) {
      queue(hot_letter(item));  // Esc opens the bar, the letter picks the item
      return kEsc;
    }
    if (!in_text_window(at)) return 0;
    cursor_to_cell(at);
    screen.left_in_text = true;
    return kActed;
  }
  if (at.row > 0) {
    if (menu_view.box_open && !menu_view.bar_active) {
      if (in_box(at)) {
        mouse_layer.click_row = at.row;
        mouse_layer.click_col = at.col;
        return click_walk();
      }
      if (screen.menu_depth == 2 && !screen.menubar_mode) queue(kEsc);  // the bar closes too
      return kEsc;
    }
    return menu_view.bar_active ? kEsc : 0;
  }
  if (item < 0) return 0;
  if (screen.menu_depth != 2) return hot_letter(item);
  // A pull-down is open: it closes, and the clicked bar item opens.
  const KeyCode hot = hot_letter(item);
  if (screen.menubar_mode) {
    queue(hot);
    queue(kEsc);
    return kEsc;
  }
  if (hot >= '0' && hot <= '9') return hot;
  queue(hot);
  return kEsc;
}

// The pointer where it rests (or drags).
KeyCode pointer_moved() {
  int buttons = 0, x = 0, y = 0;
  mouse_get_position(&buttons, &x, &y);
  const Cell at = cell_of(x, y);
  const bool left_held = (buttons & 1) != 0;
  if (at.row == 0) {
    if (screen.menu_depth != 0) {
      return screen.menu_depth != 2 && menu_view.bar_active ? toward(bar_item_at(at.col), menu_view.current_item) : 0;
    }
    // The prompt cursor would follow the pointer here with Left and Right;
    // line input does not say where its cursor is, so it stays.
    if (prompt_open()) return 0;
    if (!screen.menubar_mode && !mouse_layer.hover_opened) {
      mouse_layer.hover_opened = 1;  // resting on row 0 opens the bar
      return kEsc;
    }
    return 0;
  }
  KeyCode result = 0;
  if (!prompt_open() && screen.menu_depth > 1 && menu_view.box_open && !menu_view.bar_active && screen.mouse_state == 1 && in_box(at)) {
    const int highlighted = menu_view.box_row + menu_view.current_item;
    result = at.row < highlighted ? KEYCODE_UP : at.row > highlighted ? KEYCODE_DOWN : 0;
  }
  // Dragging against an edge of the window scrolls, one step for each
  // movement the terminal reports there.
  if (in_main_loop() && left_held && screen.left_in_text && screen.mouse_motions > 0) {
    screen.mouse_motions = 0;
    if (at.row <= screen.window_top_row) {
      result = KEYCODE_UP;
      if (!mouse_layer.drag_limited) {
        mouse_layer.drag_limited = 1;
        mouse_set_y_range(screen.window_top_row * kPixelsPerCell, settings.screen_last_row * kPixelsPerCell);
      }
    } else if (at.row == settings.screen_last_row) {
      result = KEYCODE_DOWN;
    } else if (at.col == 0) {
      result = KEYCODE_LEFT;
    } else if (at.col == settings.screen_last_col) {
      result = KEYCODE_RIGHT;
    }
  }
  if (!left_held) screen.left_in_text = false;
  if (!left_held && mouse_layer.drag_limited) {
    mouse_layer.drag_limited = 0;
    mouse_set_y_range(0, settings.screen_last_row * kPixelsPerCell);
  }
  if (mouse_layer.hover_opened && menu_view.bar_active && !screen.menubar_mode) result = kEsc;  // leaving row 0 closes it
  mouse_layer.hover_opened = 0;
  return result;
}

KeyCode poll_once() {
  if (mouse_layer.queued > 0) return mouse_layer.queue[static_cast<std::size_t>(--mouse_layer.queued)];
  if (mouse_layer.click_row != 0) {
    if (const KeyCode k = click_walk()) return k;
  }
  int x = 0, y = 0;
  if (mouse_get_press(MOUSE_RIGHT, &x, &y) > 0) return right_pressed(cell_of(x, y));
  if (mouse_get_press(MOUSE_LEFT, &x, &y) > 0) return left_pressed(cell_of(x, y));
  if (screen.menu_depth == -1) return 0;
  const bool right_released = mouse_get_release(MOUSE_RIGHT, &x, &y) > 0;
  const bool marks = right_released && screen.right_in_text;
  if (right_released) screen.right_in_text = false;
  if (marks && in_main_loop() && in_text_window(cell_of(x, y))) {
    cursor_to_cell(cell_of(x, y));  // a right-button drag marks the block
    run_command(CMD_BLOCK_END);
    show_cursor();
    return kActed;
  }
  return pointer_moved();
}

}  // namespace

int mouse_open() {
  const int rows = settings.screen_last_row + 1;
  if (!mouse_driver_open(rows)) {
    screen.mouse_state = 0;
    return 0;
  }
  screen.mouse_state = 1;
  mouse_layer = MouseLayer{};
  screen.mouse_motions = 0;
  screen.left_in_text = screen.right_in_text = false;
  mouse_set_y_range(0, settings.screen_last_row * kPixelsPerCell);
  mouse_set_x_range(0, settings.screen_last_col * kPixelsPerCell);
  mouse_set_text_pointer(kScreenMask, kPointerMask);
  mouse_set_handler(MOUSE_MOVED | MOUSE_LEFT_PRESSED | MOUSE_LEFT_RELEASED | MOUSE_RIGHT_PRESSED, on_mouse_event);
  mouse_show();
  return -1;
}

void mouse_close() {
  if (screen.mouse_state == 0) return;
  mouse_hide();
  mouse_driver_close();
  screen.mouse_state = 0;
}

KeyCode mouse_poll() {
  if (screen.mouse_state == 0 || screen.mouse_busy) return 0;
  screen.mouse_busy = true;
  const KeyCode k = poll_once();
  screen.mouse_busy = false;
  return k;
}

}  // namespace nib
