// The display driver over the host layer's screen: every operation works on
// the cell array; the backend shows it when keys are read.
#include "nib/screen/display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "nib/base/settings.h"
#include "nib/platform/console.h"
#include "nib/platform/host_clock.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/mouse_driver.h"
#include "nib/platform/video.h"
#include "nib/screen/mouse.h"
#include "nib/screen/screen_state.h"

namespace nib {

// The initialisers follow the member order of DisplayState. Until display_open runs, the attribute
// is 7, the segment 0xB000, and both snow_check and monochrome are set; opening replaces the last
// three.
DisplayState display = {0, 0, 0x0B0C, 0, 0, 0, 0, 0, 7, 0xB000, 1, 1};
std::uint16_t screen_cells[kScreenMaxRows * kScreenCols];

namespace {

constexpr int kMonochromeModes[] = {7, 15};

// rows() and cols() are read from settings on every call, so bounds and offsets follow the
// geometry display_open stores. screen_last_row must stay below kScreenMaxRows and screen_last_col
// below kScreenCols, or offsets run past screen_cells.
int rows() { return settings.screen_last_row + 1; }
int cols() { return settings.screen_last_col + 1; }
std::uint16_t blank() { return static_cast<std::uint16_t>(display.attribute << 8 | ' '); }

bool on_screen(int row, int col) { return row >= 0 && row < rows() && col >= 0 && col < cols(); }

// Clamping both ends lets callers pass rows beyond the screen; a range that is empty after
// clamping writes nothing.
void fill(int first_row, int last_row, std::uint16_t cell) {
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, rows() - 1);
  for (int r = first_row; r <= last_row; ++r) std::fill_n(screen_cells + r * cols(), cols(), cell);
}

// The position is kept in bytes. With at most 255 rows the last real row is 254, so kHiddenRow
// (255) can't be mistaken for one.
void hardware_cursor(int row, int col) {
  display.hw_row = static_cast<std::uint8_t>(row);
  display.hw_col = static_cast<std::uint8_t>(col);
  video_backend()->cursor(row, col);
}

// Rows window_top_row..last moved by n (up when positive); vacated rows blank.
void scroll_window(int n) {
  int top = std::max<int>(screen.window_top_row, 0), bottom = rows() - 1;
  int height = bottom - top + 1;
  if (height <= 0) return;
  int by = n < 0 ? -n : n;
  // Scrolling by the whole height or more leaves no row to keep; returning here also keeps height
  // - by positive for the size computed below.
  if (by == 0 || by >= height) {
    fill(top, bottom, blank());
    return;
  }
  std::uint16_t* base = screen_cells + top * cols();
  // With 25 rows, top 2 and n = 3, the height is 23: 20 rows (1600 words) move from row 5 to row
  // 2, and rows 22 to 24 become blank.
  std::size_t moved = static_cast<std::size_t>((height - by) * cols()) * sizeof(std::uint16_t);
  if (n > 0) {
    // Source and destination overlap whenever by is less than half the height, so this has to be
    // memmove, not memcpy.
    std::memmove(base, base + by * cols(), moved);
    fill(bottom - by + 1, bottom, blank());
  } else {
    std::memmove(base + by * cols(), base, moved);
    fill(top, top + by - 1, blank());
  }
}

KeyCode typed(KeyCode k) {
  if (screen.mouse_state == 1) {  // typing hides the pointer until the mouse moves
    mouse_hide();
    screen.mouse_state = 2;
  }
  return k;
}

}  // namespace

int display_open() {
  if (display.is_open) return 1;
  const VideoBackend* video = video_backend();
  int term_rows, term_cols;
  if (!video->size(&term_rows, &term_cols)) {
    console_write("NIB needs a terminal: standard input and output must both be one.\n");
    return 0;
  }
  if (term_rows < kVideoMinRows || term_cols < kVideoCols) {
    char msg[160];
    std::snprintf(msg, sizeof msg,
                  "The terminal is %d columns by %d rows;\nNIB needs at least %d columns by %d rows.\n",
                  term_cols, term_rows, kVideoCols, kVideoMinRows);
    console_write(msg);
    return 0;
  }
  int mode = settings.video_mode;
  bool mono = std::find(std::begin(kMonochromeModes), std::end(kMonochromeModes), mode) != std::end(kMonochromeModes);
  // Mode 99 on a 60-row terminal gives 60 rows; the cap keeps a taller one within screen_cells.
  int want_rows = mode == 99 ? std::min(term_rows, kScreenMaxRows) : kVideoMinRows;
  // A failed open returns before display or settings change, so the state still reads as closed.
  if (!video->open(want_rows, mono)) return 0;
  display.is_open = 1;
  display.saved_mode = 3;
  display.monochrome = mono;
  display.video_segment = mono ? 0xB000 : 0xB800;
  display.snow_check = 0;
  settings.screen_last_row = static_cast<std::int16_t>(want_rows - 1);
  settings.screen_last_col = kScreenCols - 1;
  // The cell is written out as a space in attribute 7 because display.attribute may still hold a
  // colour from an earlier session.
  std::fill_n(screen_cells, want_rows * kScreenCols, static_cast<std::uint16_t>(0x0720));
  display.cur_row = display.cur_col = 0;
  hardware_cursor(0, 0);
  return 1;
}

void display_close() {
  if (!display.is_open) return;
  display.cur_row = settings.screen_last_row;
  display.cur_col = 0;
  hardware_cursor(display.cur_row, 0);
  // Must come before is_open is cleared, since display_flush does nothing once the display counts
  // as closed.
  display_flush();
  video_backend()->close();
  display.is_open = 0;
}

void display_flush() {
  if (display.is_open) video_backend()->show(screen_cells, rows());
}

void move_cursor(int col, int row) {
  display.cur_col = static_cast<std::int16_t>(col);
  display.cur_row = static_cast<std::int16_t>(row);
  // While the cursor is hidden only the logical position changes. Syncing then would find hw_row
  // at kHiddenRow, see a difference and bring the cursor back.
  if (display.cursor_shown) sync_cursor();
}

void sync_cursor() {
  if (display.hw_row != display.cur_row || display.hw_col != display.cur_col)
    hardware_cursor(display.cur_row, display.cur_col);
}

void show_cursor() {
  // Always moved, so a cursor hidden on any row comes back at the logical one.
  hardware_cursor(display.cur_row, display.cur_col);
  display.cursor_shown = 1;
}

void hide_cursor() {
  hardware_cursor(kHiddenRow, display.hw_col);
  display.cursor_shown = 0;
}

void set_attribute(int a) { display.attribute = static_cast<std::uint8_t>(a == 0 ? 7 : a); }

// Moves only the logical cursor; the hardware one follows at the next move_cursor, sync_cursor or
// show_cursor.
void put_char(int c) {
  int row = display.cur_row, col = display.cur_col;
  switch (c) {
    case 8:
      if (col > 0) --display.cur_col;
      return;
    case 10:
      display.cur_col = 0;
      if (row < settings.screen_last_row) ++display.cur_row;
      return;
    case 13: display.cur_col = 0; return;
    default:
      if (on_screen(row, col))
        screen_cells[row * cols() + col] = static_cast<std::uint16_t>(display.attribute << 8 | (c & 0xFF));
      // There is no wrap: at column 79, writing "AB" puts both in the same cell and leaves B.
      if (col < settings.screen_last_col) ++display.cur_col;
  }
}

void clear_to_eol() {
  if (!on_screen(display.cur_row, display.cur_col)) return;
  std::fill_n(screen_cells + display.cur_row * cols() + display.cur_col, cols() - display.cur_col, blank());
}

void clear_window() { fill(screen.window_top_row, rows() - 1, blank()); }

void scroll_window_up(int n) { scroll_window(n); }
void scroll_window_down(int n) { scroll_window(-n); }

void save_box(std::uint16_t* buffer, int top, int left, int bottom, int right) {
  int width = right - left + 1;
  // Cells off the screen are skipped but keep their place in the buffer, so save and restore
  // agree. With top 5, left 10 and right 19, cell (6, 12) is word 1 * 10 + 2 = 12.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (on_screen(r, c)) buffer[(r - top) * width + (c - left)] = screen_cells[r * cols() + c];
}

void restore_box(const std::uint16_t* buffer, int top, int left, int bottom, int right) {
  int width = right - left + 1;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (on_screen(r, c)) screen_cells[r * cols() + c] = buffer[(r - top) * width + (c - left)];
}

void beep() {
  display_flush();
  video_backend()->beep();
}

int poll_break() {
  // Long operations ask once per block; asking the terminal costs far more
  // than DOS's console status did, so it is asked at most every 20 ms.
  static std::uint32_t last_asked = 0;
  std::uint32_t now = host_millis();
  // Unsigned subtraction keeps the interval right when the millisecond counter wraps. Zero in
  // last_asked means not asked yet, which is why a clock reading of 0 is stored as 1.
  if (last_asked != 0 && now - last_asked < 20) return 0;
  last_asked = now ? now : 1;
  // Hides the cursor without hide_cursor, so cursor_shown still tells whether to bring it back
  // after the pump.
  hardware_cursor(kHiddenRow, display.hw_col);
  video_backend()->pump();
  if (display.cursor_shown) show_cursor();
  display_flush();
  return 0;
}

KeyCode bios_poll_keyboard() {
  display_flush();
  const KeyCode k = video_backend()->read_key(0);
  return k ? typed(k) : 0;
}

KeyCode bios_poll_key() {
  if (KeyCode k = bios_poll_keyboard()) return k;
  return mouse_poll();
}

KeyCode bios_wait_key() {
  for (;;) {
    check_termination();
    display_flush();
    // A zero from this read means no key came, so the mouse is asked; if it has nothing either,
    // the loop checks for termination before waiting again.
    if (KeyCode k = video_backend()->read_key(-1)) return typed(k);
    if (KeyCode k = mouse_poll()) return k;
  }
}

}  // namespace nib
