// The command menus: the menu bar on the bar row, the ten pull-down boxes
// under its items, the Ctrl K and Ctrl Q prefix menus (shown as bars), and
// the choice menus that commands open to ask a question (which buffer,
// which macro, which part of the buffer). Every menu is a list of items; an
// item runs a command through the dispatcher, opens another menu, or, in a
// choice menu, answers its position. Items are chosen with the arrow keys
// and Enter, by their hot letter, or with the mouse (which the mouse layer
// turns into those keys). While an item is highlighted, help_topic is the
// help page of its command, so that F1 shows help for it.
#pragma once

#include <cstdint>

namespace nib {

// Menu numbers, open_menu's m. A menu whose settings position is (0, 0)
// runs as a bar on the bar row; any other position is where the first item
// of its pull-down box stands.
enum MenuNumber : int {
  MENU_BAR = 1,             // the menu bar: File Move Edit ... 1 2 3 4 5
  MENU_FILE = 2,            // pull-downs under the bar's items ...
  MENU_MOVE = 3,
  MENU_EDIT = 4,
  MENU_BLOCK = 5,
  MENU_DELETE_PART = 6,     // the part-of-buffer list as the Delete pull-down (choice)
  MENU_SEARCH = 7,
  MENU_COMPILE = 8,
  MENU_RECORD = 9,
  MENU_PLAY = 10,
  MENU_TEXT = 11,           // ... to here
  MENU_BLOCKFILE = 12,      // Ctrl K: block and file commands (bar)
  MENU_QUICK = 13,          // Ctrl Q: quick movement (bar)
  MENU_BUFFER_CHOICE = 14,  // "1" to "5": which buffer (choice bar)
  MENU_MACRO_CHOICE = 15,   // "1" to "0": which macro to replay (bar)
  MENU_PART_POPUP = 16,     // the part-of-buffer list as a pop-up beside an open box (choice)
};
constexpr int kMenus = 16;  // menus 1 to 16

// open_menu results besides a command's own result and a choice's
// position + 1.
constexpr int MENU_LEFT = 0;         // left with Esc (or the command chosen answered 0)
constexpr int MENU_GO_RIGHT = -109;  // a pull-down of the bar left with Right: the bar moves on
constexpr int MENU_GO_LEFT = -106;   // ... with Left: the bar moves back

// Opens menu m with item i highlighted (i outside the menu: the first).
// Result: for a command item, the value the command returned (1 normally,
// 0 when it was cancelled); for a choice item, its position + 1; 0 when the
// menu was left with Esc. A pull-down opened from a highlighted bar answers
// MENU_GO_RIGHT or MENU_GO_LEFT when left sideways; a command run from a
// pull-down may answer them too (a range command whose list was left
// sideways), and the bar then moves to the neighbouring item.
//
// From the text (no menu open), a pull-down opens as the bar with that
// pull-down dropped under its item (Alt F: the bar with File down). Menu 6,
// the part-of-buffer list, drops under the bar's Delete item the same way,
// and its choice comes back to the caller: nothing is run for it.
// The user has seen whatever the commands chosen showed; a key that
// matches nothing has beeped.
int open_menu(int m, int i);

// The menu the menu-opening commands open: 48 the bar, 49 Ctrl Q's menu,
// 50 Ctrl K's, 51-54 and 56-60 the pull-downs File to Text; 0 for every
// other code (55 is Delete part of the buffer, a range command).
int menu_of_command(int code);

// Commands 48-54 and 56-60: open_menu(menu_of_command(code), 0) and its
// result; 0 for any other code.
int menu_command(int code);

// Places menu 16 (the part-of-buffer pop-up) beside the innermost open box:
// its column 2 left of the box's (4 when that is not above 0), its row 3
// below the box's (row 6 when that would be above row 4). Called before opening menu
// 16 from within another menu.
void place_chooser_menu();

// Composes the bar text of bar menu m into the bar row's text and learns
// each item's start column and hot letter (the mouse reads them in
// menu_view, nib/screen/mouse.h). Names that do not fit in 80 columns,
// keeping two columns for each item after them, are shortened to their hot
// letter for the rest of the run. The number of items.
int build_bar(int m);

// Start-up: the menu bar's item columns and hot letters known to the mouse,
// no bar highlighted, no box open.
void init_menus();

}  // namespace nib
