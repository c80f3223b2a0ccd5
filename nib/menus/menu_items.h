// The sixteen menus as data: every item's name, help line and code, and
// the hot letters derived from the names.
#pragma once

#include <cstdint>
#include <span>

namespace nib {

struct MenuItem {
  const char* name;   // the label; its hot letter is its first upper-case letter, else its first character upper-cased
  const char* help;   // one line of help, shown while the item is highlighted
  std::int16_t code;  // > 0 the command to run; < 0 open menu -code; 0 a choice: answers its position + 1
};

// The items of menu m (1-16), in order; empty for any other m.
std::span<const MenuItem> menu_items(int m);

// The hot letter of a name: its first upper-case letter (A-Z), or, when it
// has none, its first character made upper case; 0 for an empty name.
char hot_letter_of(const char* name);

// The first of the first `count` items of menu m whose hot letter is the
// character c (a-z taken as A-Z); -1 when none has it.
int item_with_hot_letter(int m, int count, int c);

// The name item k of menu m shows: its own, or its hot letter alone once
// the bar builder shortened it (shorten_item). "" outside the menu.
const char* item_name(int m, int k);

// From now on item k of menu m shows as its hot letter alone.
void shorten_item(int m, int k);

}  // namespace nib
