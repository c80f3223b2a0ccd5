// Inside the menus: the box stack and the bar being shown, shared by
// open_menu, the bar and the pull-down box.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

// One open pull-down box: its first item's column and row, and its size.
struct BoxEntry {
  int col;     // column of the first item (the frame is one to the left)
  int row;     // row of the first item (the frame is one above)
  int width;   // columns inside the frame
  int height;  // the items and the separator
};
constexpr int kBoxStackMax = 4;  // boxes open at once
struct BoxStack {
  std::array<BoxEntry, kBoxStackMax> boxes;  // open boxes, the innermost last
  int count;                                 // entries in use
};

constexpr int kMenuItemSlots = 256;  // at least the items of all menus together

// The menus' state: one record, so start-up and the tests begin from the
// same values.
struct MenusState {
  BoxStack box_stack{};
  int shown_bar = 0;  // the bar menu being shown on the bar row (its items are menu_view's), or 0
  std::array<bool, kMenuItemSlots> shortened{};  // the item shows as its hot letter alone (shorten_item)

  void reset() { *this = MenusState{}; }
};
extern MenusState menus_state;

// The position of menu m in the settings: 1 with (col, row) of its box's
// first item, 0 when it is (0, 0), a bar.
int menu_box_position(int m, int* col, int* row);

// An item carrying `code` is highlighted: help_topic becomes its command's
// help page, when the code is a command that has one.
void take_help_topic(int code);

// The bar menu m with item i highlighted. With `pending` (a pull-down of the
// menu bar opened from the text), the bar item of that pull-down is chosen
// at once and the pull-down opens on `pending_item`; when that item does
// not open it (Delete, for the part-of-buffer list), the list drops under
// the item as a question and its answer leaves the bar. open_menu's result.
int run_bar(int m, int i, int pending, int pending_item);

// The pull-down box of menu m with item i highlighted. open_menu's result.
int run_box(int m, int i);

}  // namespace nib
