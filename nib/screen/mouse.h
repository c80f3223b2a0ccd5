// The mouse layer over the host mouse driver. The mouse has no input path of
// its own: when no key waits, the keyboard poll asks mouse_poll, which turns
// clicks and movements into ordinary key codes (Enter, Esc, arrows, menu hot
// letters) or acts directly (moving the cursor, marking a block).
//
// Coordinates are the driver's virtual pixels: column x / 8, row y / 8.
#pragma once

#include <array>
#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

// Whether the pointer is shown: screen.mouse_state (nib/screen/screen_state.h).

// What the menus show, as the mouse needs to know it (the menus keep it up
// to date; whether the bar is highlighted is their bar_active). Bar items
// count from 0; a pull-down box is the one open last.
constexpr int kMenuViewItems = 40;
struct MenuView {
  std::array<std::uint8_t, kMenuViewItems + 1> item_col;  // start column of each bar item
  std::array<char, kMenuViewItems + 1> item_hot;          // hot letter of each bar item, 0 after the last
  std::array<std::uint8_t, kMenuViewItems + 1> item_len;  // columns of each bar item in the bar text
  // The bar has a highlighted item (current_item), which the redraw of the
  // bar row draws again over the bar text; cleared when a command runs from
  // it or a pull-down opens.
  bool bar_active;
  int current_item;           // the highlighted item of the bar or of the open box
  bool box_open;              // a pull-down box is open
  int box_col;                // the open box's first item: column
  int box_row;                // and row
  int box_height;             // rows of the box from box_row (items, separator, help)
};
extern MenuView menu_view;

// The mouse's own state.
constexpr int kClickQueueMax = 8;
struct MouseLayer {
  std::array<KeyCode, kClickQueueMax> queue;  // key codes one click produced, answered last-in first-out
  int queued;                                 // codes in `queue`
  bool hover_opened;                          // the bar opened because the pointer rested on row 0
  bool drag_limited;                          // the pointer's vertical range is limited during a drag
  // A click on an item of the open box that was not highlighted: the
  // highlight is walked there (Up or Down, one a read), then Enter chooses
  // it. A terminal reports a click with no motion before it, where the PC's
  // driver had moved the highlight under the pointer first. Row 0: none.
  int click_row;
  int click_col;
};
extern MouseLayer mouse_layer;

// -1 when a mouse is present (it is then set up: pointer ranges the whole
// screen, the text pointer, the event handler, the pointer shown,
// mouse_state 1); 0 without one (mouse_state 0).
int mouse_open();

// Hides the pointer and switches the mouse off (mouse_state 0), if in use.
void mouse_close();

// A KeyCode made from mouse activity; KEYCODE_EXTENDED, the empty key (scan
// code 0, unbound), after acting directly (the cursor moved to a click, a
// block end marked), so that a read waiting for a key wakes and what moved
// is drawn; 0 for nothing (always without a mouse). Called by bios_poll_key
// when no key is waiting.
KeyCode mouse_poll();

}  // namespace nib
