// STAND-IN until the menus are built: open_menu gives the choice a test set
// (Esc otherwise).
#include "nib/files/menu_standin.h"

#include <string>

#include "nib/files/standin_log.h"

namespace nib {

namespace {
int next_result = 0;
}  // namespace

void menu_standin_answer(int result) { next_result = result; }

int open_menu(int m, int i) {
  standin_note("menu " + std::to_string(m) + " item " + std::to_string(i));
  return next_result;
}

}  // namespace nib
