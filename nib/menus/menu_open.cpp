// Opening a menu: as a bar or a pull-down box by its position, a pull-down
// of the menu bar from the text through the bar, the menu-opening commands,
// and the state every menu shares.
#include <array>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/menus/menu.h"
#include "nib/menus/menu_run.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/screen/status_line.h"

namespace nib {

MenusState menus_state;

namespace {

// The menu each command from 48 opens; 0 for 55 (Delete part of the buffer).
constexpr std::array<std::uint8_t, 13> kCommandMenus = {
    MENU_BAR,        // 48 the menu bar
    MENU_QUICK,      // 49 Ctrl Q
    MENU_BLOCKFILE,  // 50 Ctrl K
    MENU_FILE,       // 51
    MENU_MOVE,       // 52
    MENU_EDIT,       // 53
    MENU_BLOCK,      // 54
    0,               // 55 Delete part of the buffer: a range command
    MENU_SEARCH,     // 56
    MENU_COMPILE,    // 57
    MENU_RECORD,     // 58
    MENU_PLAY,       // 59
    MENU_TEXT,       // 60
};
static_assert(CMD_MENU_BAR + kCommandMenus.size() - 1 == CMD_MENU_TEXT);

}  // namespace

int menu_box_position(int m, int* col, int* row) {
  const std::array<std::uint8_t, 2>& pos = m == MENU_PART_POPUP ? settings.menu16_pos : settings.menu_pos[static_cast<std::size_t>(m - 1)];
  *col = pos[0];
  *row = pos[1];
  return *col != 0 || *row != 0;
}

void take_help_topic(int code) {
  if (code > 0 && command_help_page(code) != 0) screen.help_topic = command_help_page(code);
}

int open_menu(int m, int i) {
  if (m < 1 || m > kMenus) return MENU_LEFT;
  if (screen.menu_depth == 0 && macro_status.recording >= 0) key_taps.macro_menu_opened();
  int col = 0, row = 0;
  // From the text a pull-down of the menu bar drops down from the bar.
  int pending = 0;
  if (m >= MENU_FILE && m <= MENU_TEXT && screen.menu_depth == 0 && menu_box_position(m, &col, &row)) {
    pending = m;
    m = MENU_BAR;
  }
  ++screen.menu_depth;
  update_status();
  const int result = menu_box_position(m, &col, &row) ? run_box(m, i) : run_bar(m, pending ? 0 : i, pending, pending ? i : 0);
  // Every menu gives its level back, whatever it answers.
  --screen.menu_depth;
  return result;
}

int menu_of_command(int code) {
  const int index = code - CMD_MENU_BAR;
  if (index < 0 || index >= static_cast<int>(kCommandMenus.size())) return 0;
  return kCommandMenus[static_cast<std::size_t>(index)];
}

int menu_command(int code) {
  const int m = menu_of_command(code);
  return m == 0 ? 0 : open_menu(m, 0);
}

void place_chooser_menu() {
  const BoxEntry top = menus_state.box_stack.count > 0 ? menus_state.box_stack.boxes[static_cast<std::size_t>(menus_state.box_stack.count - 1)] : BoxEntry{};
  int col = top.col - 2;
  if (col <= 0) col = 4;
  int row = top.row + 3;
  if (row < 4) row = 6;
  settings.menu16_pos = {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
}

void init_menus() {
  menu_view = MenuView{};
  menus_state.box_stack = BoxStack{};
  menus_state.shown_bar = 0;
  menu_view.bar_active = 0;
  build_bar(MENU_BAR);
}

}  // namespace nib
