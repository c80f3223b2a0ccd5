// STAND-IN until the menus exist: the choice menus the buffer commands open.
#pragma once

namespace nib {

constexpr int MENU_BUFFER_CHOICE = 14;  // "1" to "5": which buffer

// Opens menu m with item i highlighted. For a choice menu: the chosen
// item's position + 1, or 0 when left with Esc.
int open_menu(int m, int i);

// Test hook: the result every following open_menu gives. Each call notes
// "menu <m> item <i>".
void menu_standin_answer(int result);

}  // namespace nib
