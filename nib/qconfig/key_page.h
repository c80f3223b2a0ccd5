// The key page: every key of the key map with its command, and the command
// chooser that binds one.
#pragma once

#include <vector>

#include "nib/base/settings.h"
#include "nib/qconfig/pages.h"

namespace nib::qconfig {

// The key map entries the page lists, in map order: every key with a name
// of its own, and any other entry that is bound.
std::vector<int> key_rows(const Settings& s);

// The list from view.top, view.item chosen (both indices of key_rows).
void draw_key_list(const Settings& s, const View& view);

// The chooser over the page: every command by name, `current` chosen;
// typing letters finds the next name that holds them, Up, Down, PgUp,
// PgDn, Home and End move, Enter takes the command. The code, or -1 (Esc).
int choose_command(int current);

}  // namespace nib::qconfig
