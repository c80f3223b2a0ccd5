// The display driver: owns the 80-column text screen. Every other part of the
// editor draws through these operations and never touches the cells itself.
// The screen is a cell array exactly like PC video memory (16-bit words,
// character in the low byte, attribute in the high byte, row r column c at
// r * (screen_last_col + 1) + c); it is shown on the terminal when keys are
// read, at poll_break, beep and display_flush, sending only the cells that
// changed. The geometry learnt at open is written into settings
// (screen_last_row, screen_last_col); the window rectangle starts at
// window_top_row (screen_state.h).
#pragma once

#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

struct DisplayState {
  bool is_open;                 // set between display_open and display_close
  std::uint8_t saved_mode;      // the mode found at open (3: the terminal's text screen)
  std::uint16_t saved_shape;    // the cursor shape found at open, put back at close
  std::int16_t cur_row;         // logical cursor row: where the next cell is written
  std::int16_t cur_col;         // logical cursor column
  std::uint8_t hw_row;          // row the hardware cursor was last put on; kHiddenRow: hidden
  std::uint8_t hw_col;          // column the hardware cursor was last put on
  bool cursor_shown;            // the hardware cursor is visible
  std::uint8_t attribute;       // attribute of cells written from now on
  std::uint16_t video_segment;  // 0xB800 colour, 0xB000 monochrome (never 0: cells are always direct)
  bool snow_check;              // always false here: no retrace to wait for
  bool monochrome;              // the display is monochrome (mode 7 or 15)
};

extern DisplayState display;

constexpr std::uint8_t kHiddenRow = 0xFF;  // a row past every screen: the cursor is hidden
constexpr int kScreenCols = 80;
constexpr int kScreenMaxRows = 255;

// The cell array (video memory); only the first (screen_last_row + 1) * 80
// words are the screen.
extern std::uint16_t screen_cells[kScreenMaxRows * kScreenCols];

// Takes the screen with the mode in settings.video_mode: 99 gives all the
// terminal's rows, 7 and 15 a monochrome screen of 25 rows, anything else 25
// colour rows; always 80 columns; the screen starts blank (spaces in
// attribute 7), the cursor at 0,0. Writes the geometry into settings. Does
// nothing when already open. 1 when open; 0 when the terminal is smaller
// than 80x25 or cannot be driven: a message has then been written to the
// console and the screen was not touched.
int display_open();
// Puts the cursor on column 0 of the last row and gives the terminal back
// (its own screen and modes as before open). Does nothing when not open.
void display_close();
// Shows the cells and the cursor on the terminal now (only what changed).
void display_flush();

void move_cursor(int col, int row);  // logical cursor; hardware too when shown
void sync_cursor();                  // hardware cursor to the logical one, when they differ
void show_cursor();                  // hardware cursor at the logical cursor, visible
void hide_cursor();                  // hardware cursor off the screen
void set_attribute(int a);           // a, or 7 when a is 0
// One character at the logical cursor: 8 back one column (not past 0); 10 to
// column 0 of the next row (on the last row only the column); 13 column 0;
// any other byte a cell in `attribute`, the column advancing up to the last.
void put_char(int c);
void clear_to_eol();                 // spaces to the end of the cursor's row; cursor stays
void clear_window();                 // spaces from window_top_row to the end of the screen
// Scroll rows window_top_row..last by n rows, vacated rows blank in
// `attribute`; n = 0 (or n at least the height) clears them.
void scroll_window_up(int n);
void scroll_window_down(int n);
// Copy the inclusive rectangle row by row to / from `buffer`, which holds
// (bottom - top + 1) * (right - left + 1) words.
void save_box(std::uint16_t* buffer, int top, int left, int bottom, int right);
void restore_box(const std::uint16_t* buffer, int top, int left, int bottom, int right);
void beep();                         // the terminal bell
// Lets a pending Ctrl-\ reach the interrupt flag (reads what was typed, and
// shows the screen so far); 0.
int poll_break();
// A key that is waiting: its KeyCode (typing hides a shown mouse pointer);
// with none waiting, what mouse_poll answers.
KeyCode bios_poll_key();
KeyCode bios_poll_keyboard();        // bios_poll_key without asking the mouse
KeyCode bios_wait_key();             // bios_poll_key until it answers nonzero

}  // namespace nib
