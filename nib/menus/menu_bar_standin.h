// STAND-IN until the menus are built: the menu bar state the reserved rows
// read, and the help topic of the running command.
#pragma once

#include <cstdint>

namespace nib {

// Set while the bar has a highlighted item.
extern std::int16_t bar_active;

// Draws the bar's highlighted item again over the bar text (the redraw of
// the bar row calls it while bar_active is set).
void highlight_bar_item();

// The help page of the highlighted or running command.
extern std::int16_t help_topic;

}  // namespace nib
