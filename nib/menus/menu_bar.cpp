// A menu shown as a bar on the bar row: the menu bar, the Ctrl K and
// Ctrl Q menus and the choice bars. Items are highlighted in turn; Right
// and Left move between them, and between the pull-downs of the menu bar
// once one of them was left sideways.
#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/menus/menu.h"
#include "nib/menus/menu_items.h"
#include "nib/menus/menu_run.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"

namespace nib {


namespace {

constexpr int kBarCols = 80;

int bar_row() { return settings.line_rows[LINE_MENUBAR]; }

// A command that asks for a part of the buffer through a pull-down list of
// its own, so that it behaves like a pull-down of the bar.
bool asks_for_range(int code) { return code == CMD_DELETE_PART || (code >= CMD_INDENT && code <= CMD_YANK); }

// An item that opens at once when the bar moves onto it while dropped.
bool drops_down(int code) { return code < 0 || asks_for_range(code); }

// Shows item k highlighted with its help text, and its command's help topic.
void highlight(int m, int k) {
  const MenuItem& item = menu_items(m)[static_cast<std::size_t>(k)];
  menu_view.current_item = k;
  menu_view.bar_active = 1;
  take_help_topic(item.code);
  set_line_text(LINE_MENUHELP, item.help);
  touch_line(LINE_MENUHELP);
  touch_line(LINE_MENUBAR);
  redraw_lines();
}

// The next or previous item, wrapping.
int step(int current, int count, int by) { return (current + by + count) % count; }

// The result of choosing item k of bar m: its command's, its menu's (opened
// on `initial`), or its position + 1.
int choose(int m, int k, int initial) {
  const MenuItem& item = menu_items(m)[static_cast<std::size_t>(k)];
  if (item.code > 0) {
    if (!asks_for_range(item.code)) {
      menu_view.bar_active = 0;
      touch_line(LINE_MENUBAR);
    }
    return run_command(item.code);
  }
  if (item.code < 0) return open_menu(-item.code, initial);
  return k + 1;
}

// What a key does in the bar.
enum class BarAction { AGAIN, LEAVE, MOVE, CHOOSE };
struct BarKey {
  BarAction action;  // what to do
  int value;         // MOVE: +1 or -1; CHOOSE: the item
};

// Reads one input item in bar m of `count` items. Commands above 61 run
// here with the bar staying open; a menu key a pull-down deferred is
// deferred again for after the bar.
BarKey read_bar_key(int m, int count, int current) {
  const int v = get_input(INPUT_MENU);
  if (v == INPUT_NOTHING) return {BarAction::AGAIN, 0};
  if (v == INPUT_CANCEL) return {BarAction::LEAVE, 0};
  if (v == -CMD_NEWLINE || v == -CMD_NEWLINE_ALT) return {BarAction::CHOOSE, current};
  if (v == ' ' || v == -CMD_RIGHT) return {BarAction::MOVE, 1};
  if (v == -CMD_BACKSPACE || v == -CMD_LEFT) return {BarAction::MOVE, -1};
  if (v < 0) {
    if (-v > kLastLowCommand) {
      run_command(-v);
    } else if (-v >= CMD_MENU_FILE && -v <= CMD_MENU_TEXT) {
      defer_input(v);
      return {BarAction::LEAVE, 0};
    } else {
      beep();
    }
    return {BarAction::AGAIN, 0};
  }
  const int k = item_with_hot_letter(m, count, v);
  if (k >= 0) return {BarAction::CHOOSE, k};
  beep();
  return {BarAction::AGAIN, 0};
}

// The keys of bar m from item `current` until the bar is left; its result.
// `to_choose` (or -1) is chosen at once, its pull-down opening on `initial`.
int bar_loop(int m, int current, int to_choose, int initial) {
  const auto items = menu_items(m);
  int count = static_cast<int>(items.size());
  bool dropped = false;  // a pull-down of this bar was left sideways
  for (;;) {
    highlight(m, current);
    int k = to_choose;
    to_choose = -1;
    if (k < 0) {
      const BarKey key = read_bar_key(m, count, current);
      if (key.action == BarAction::LEAVE) return MENU_LEFT;
      if (key.action == BarAction::AGAIN) continue;
      if (key.action == BarAction::MOVE) {
        current = step(current, count, key.value);
        if (dropped && drops_down(items[static_cast<std::size_t>(current)].code)) to_choose = current;
        continue;
      }
      k = current = key.value;
      highlight(m, current);
    }
    const int result = choose(m, k, initial);
    initial = 0;
    if (result == MENU_LEFT && screen.menubar_mode) return MENU_LEFT;
    count = build_bar(m);  // a command or menu run from here may have had the row
    if (result == MENU_GO_RIGHT || result == MENU_GO_LEFT) {
      // From a pull-down left sideways the bar moves on, and opens what it
      // moves onto when that drops down too.
      dropped = true;
      current = step(current, count, result == MENU_GO_RIGHT ? 1 : -1);
      if (drops_down(items[static_cast<std::size_t>(current)].code)) to_choose = current;
      continue;
    }
    if (result > 0) return result;
    dropped = false;
  }
}

}  // namespace

int build_bar(int m) {
  const auto items = menu_items(m);
  const int n = static_cast<int>(items.size() < kMenuViewItems ? items.size() : kMenuViewItems);
  char text[kLineChars + 1] = {};
  int col = 0;
  for (int j = 0; j < n; ++j) {
    const int start = col;
    const int limit = kBarCols - 2 * (n - j);  // two columns kept for each item still to come
    const char* name = item_name(m, j);
    const char hot = hot_letter_of(name);
    for (const char* p = name; *p != '\0' && col < limit; ++p) text[col++] = *p;
    if (col >= limit) {
      shorten_item(m, j);
      text[start] = hot;
      col = start + 1;
    }
    menu_view.item_col[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(start);
    menu_view.item_hot[static_cast<std::size_t>(j)] = hot;
    menu_view.item_len[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(col - start);
    if (col < kBarCols) text[col++] = ' ';
  }
  text[col] = '\0';
  menu_view.item_col[static_cast<std::size_t>(n)] = 0;
  menu_view.item_hot[static_cast<std::size_t>(n)] = 0;
  menu_view.item_len[static_cast<std::size_t>(n)] = 0;
  set_line_text(LINE_MENUBAR, text);
  return n;
}

int run_bar(int m, int i, int pending, int pending_item) {
  if (bar_row() == kNoRow) return MENU_LEFT;
  const int saved_topic = screen.help_topic;
  const MenuView saved_view = menu_view;  // the items of a bar this one opened over
  const int saved_bar = menus_state.shown_bar;
  menus_state.shown_bar = m;
  const int count = build_bar(m);
  const int help_claim = claim_line(LINE_MENUHELP);
  const int bar_claim = claim_line(LINE_MENUBAR);

  int result = MENU_LEFT;
  const int k = pending - MENU_FILE;  // the menu bar's items carry the pull-downs in menu order
  if (pending == 0 || k < 0 || k >= count) {
    result = bar_loop(m, i > 0 && i < count ? i : 0, -1, 0);
  } else if (menu_items(m)[static_cast<std::size_t>(k)].code == -pending) {
    result = bar_loop(m, k, k, pending_item);
  } else {
    // A command asks through the part-of-buffer list: it drops under
    // Delete, and its answer goes back to the command, not to Delete.
    highlight(m, k);
    menu_view.bar_active = 0;
    result = open_menu(pending, pending_item);
  }

  screen.help_topic = saved_topic;
  menu_view.bar_active = 0;
  menus_state.shown_bar = saved_bar;
  if (saved_bar != 0) {
    build_bar(saved_bar);  // the bar this one opened over shows again
  } else {
    set_bar_text();
  }
  menu_view = saved_view;
  set_line_text(LINE_MENUHELP, "");
  release_line(bar_claim);
  release_line(help_claim);
  redraw_lines();
  return result;
}

}  // namespace nib
