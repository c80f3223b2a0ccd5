// A menu shown as a bar on the bar row: the menu bar, the Ctrl K and
// Ctrl Q menus and the choice bars. Items are highlighted in turn; Right
// and Left move between them, and between the pull-downs of the menu bar
// once one of them was left sideways.
#include <cstring>

#include "nib/config/settings.h"
#include "nib/core/command_codes.h"
#include "nib/core/dispatch.h"
#include "nib/menus/menu.h"
#include "nib/menus/menu_items.h"
#include "nib/menus/menu_run.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/mouse.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"

namespace nib {

std::int16_t bar_active = 0;

namespace {

constexpr int kBarCols = 80;

int bar_row() { return settings.line_rows[LINE_MENUBAR]; }

// A command that asks for a part of the buffer through a pull-down list of
// its own, so that it behaves like a pull-down of the bar.
bool asks_for_range(int code) { return code == CMD_DELETE_PART || (code >= CMD_INDENT && code <= CMD_YANK); }

// An item that opens at once when the bar moves onto it while dropped.
bool drops_down(int code) { return code < 0 || asks_for_range(code); }

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Shows item k highlighted with its help text, and its command's help topic.
void highlight(int m, int k) {
  const MenuItem& item = menu_items(m)[static_cast<std::size_t>(k)];
  menu_view.current_item = static_cast<std::int16_t>(k);
  bar_active = 1;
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
      bar_active = 0;
      touch_line(LINE_MENUBAR);
    }
    return run_item_command(item.code);
  }
  if (item.code < 0) return open_menu(-item.code, initial);
  return k + 1;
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
    if (col < kBarCols) text[col++] = ' ';
  }
  text[col] = '\0';
  menu_view.item_col[static_cast<std::size_t>(n)] = 0;
  menu_view.item_hot[static_cast<std::size_t>(n)] = 0;
  set_line_text(LINE_MENUBAR, text);
  return n;
}

void highlight_bar_item() {
  if (shown_bar == 0 || bar_row() == kNoRow) return;
  const int k = menu_view.current_item;
  move_cursor(menu_view.item_col[static_cast<std::size_t>(k)], bar_row());
  set_attribute(colour(COL_MENUBAR_SEL));
  draw_text(item_name(shown_bar, k));
}

int run_bar(int m, int i, int pending, int pending_item) {
  if (bar_row() == kNoRow) return MENU_LEFT;
  const std::int16_t saved_topic = help_topic;
  const MenuView saved_view = menu_view;  // the items of a bar this one opened over
  const std::int16_t saved_bar = shown_bar;
  shown_bar = static_cast<std::int16_t>(m);
  int count = build_bar(m);
  const int help_claim = claim_line(LINE_MENUHELP);
  const int bar_claim = claim_line(LINE_MENUBAR);
  const auto items = menu_items(m);

  int current = i > 0 && i < count ? i : 0;
  int result = MENU_LEFT;
  bool dropped = false;  // a pull-down of this bar was left sideways
  int to_choose = -1;    // an item chosen without a key
  int initial = 0;       // the item its pull-down opens on
  bool answered = false;  // the bar is done
  if (pending > 0) {
    const int k = pending - MENU_FILE;  // the menu bar's items carry the pull-downs in menu order
    if (k >= 0 && k < count) {
      current = k;
      if (items[static_cast<std::size_t>(k)].code == -pending) {
        to_choose = k;
        initial = pending_item;
      } else {
        // A command asks through the part-of-buffer list: it drops under
        // Delete, and its answer goes back to the command, not to Delete.
        highlight(m, current);
        bar_active = 0;
        result = open_menu(pending, pending_item);
        answered = true;
      }
    }
  }

  while (!answered) {
    highlight(m, current);
    int k = to_choose;
    to_choose = -1;
    if (k < 0) {
      const int v = get_input(INPUT_MENU);
      int by = 0;
      if (v == INPUT_NOTHING) continue;
      if (v == INPUT_CANCEL) break;
      if (v == -CMD_NEWLINE || v == -CMD_NEWLINE_ALT) {
        k = current;
      } else if (v == ' ' || v == -CMD_RIGHT) {
        by = 1;
      } else if (v == -CMD_BACKSPACE || v == -CMD_LEFT) {
        by = -1;
      } else if (v < 0) {
        if (-v > kLastLowCommand) {
          dispatch_high(-v);  // the bar stays open
        } else if (-v >= CMD_MENU_FILE && -v <= CMD_MENU_TEXT) {
          defer_input(v);  // a menu key deferred by a pull-down: it runs once the bar is gone
          break;
        } else {
          beep();
        }
        continue;
      } else {
        for (int j = 0; j < count && k < 0; ++j) {
          if (menu_view.item_hot[static_cast<std::size_t>(j)] == upper(v)) k = j;
        }
        if (k < 0) {
          beep();
          continue;
        }
        current = k;
      }
      if (by != 0) {
        current = step(current, count, by);
        if (dropped && drops_down(items[static_cast<std::size_t>(current)].code)) to_choose = current;
        continue;
      }
      highlight(m, current);
    }

    result = choose(m, k, initial);
    initial = 0;
    if (result == MENU_LEFT && menubar_mode) break;
    if (result == MENU_GO_RIGHT || result == MENU_GO_LEFT) {
      count = build_bar(m);
      dropped = true;
      current = step(current, count, result == MENU_GO_RIGHT ? 1 : -1);
      if (drops_down(items[static_cast<std::size_t>(current)].code)) to_choose = current;
      result = MENU_LEFT;
      continue;
    }
    if (result > 0) break;
    dropped = false;
    result = MENU_LEFT;
    count = build_bar(m);
  }

  help_topic = saved_topic;
  bar_active = 0;
  shown_bar = saved_bar;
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
