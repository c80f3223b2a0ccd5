// STAND-INS: see startup_standins.h.
#include "nib/core/startup_standins.h"

#include <cctype>

#include "nib/screen/mouse.h"
#include "nib/screen/reserved_rows.h"

namespace nib {

void clear_key_prefix() {}

// The bar's items as the mouse needs them: each word of the menu bar text
// starts an item, its first capital (or first character) the hot letter.
void init_menus() {
  menu_view = MenuView{};
  int item = 0;
  for (int col = 0; kMenuBarText[col] != '\0' && item < kMenuViewItems; ++col) {
    if (kMenuBarText[col] == ' ' || (col > 0 && kMenuBarText[col - 1] != ' ')) continue;
    char hot = kMenuBarText[col];
    for (int c = col; kMenuBarText[c] != ' ' && kMenuBarText[c] != '\0'; ++c) {
      if (std::isupper(static_cast<unsigned char>(kMenuBarText[c]))) {
        hot = kMenuBarText[c];
        break;
      }
    }
    menu_view.item_col[static_cast<std::size_t>(item)] = static_cast<std::uint8_t>(col);
    menu_view.item_hot[static_cast<std::size_t>(item++)] = static_cast<char>(std::toupper(static_cast<unsigned char>(hot)));
  }
}

void close_key_logs() {}

}  // namespace nib
