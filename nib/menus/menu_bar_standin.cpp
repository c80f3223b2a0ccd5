// STAND-IN until the menus are built: no bar is ever active.
#include "nib/menus/menu_bar_standin.h"

namespace nib {

std::int16_t bar_active = 0;
std::int16_t help_topic = 0;

void highlight_bar_item() {}

}  // namespace nib
