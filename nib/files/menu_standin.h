// STAND-IN until the menus exist: the choice menus the buffer commands open.
#pragma once

namespace nib {

constexpr int MENU_BUFFER_CHOICE = 14;  // "1" to "5": which buffer

// Opens menu m with item i highlighted. For a choice menu: the chosen
// item's position + 1, or 0 when left with Esc.
int open_menu(int m, int i);

// Test hooks: the result the next open_menu gives, and the menu and item
// the last call opened with.
void menu_standin_answer(int result);
int menu_standin_last_menu();
int menu_standin_last_item();

}  // namespace nib
