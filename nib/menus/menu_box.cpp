// A menu shown as a pull-down box: a frame with the items, the keys bound
// to their commands, a separator and two rows of help for the highlighted
// item. The box covers text rows; closing it has them drawn again.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/menus/key_names.h"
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
#include "nib/screen/status_line.h"
#include "nib/text/window.h"

namespace nib {
namespace {

constexpr int kInside = 26;      // columns inside the frame
constexpr int kNameWidth = 25;   // an item: one space, then its name padded to this
constexpr int kKeyEnd = 24;      // the bound key's name ends this far right of the box column
constexpr int kHelpRows = 2;     // rows of help text under the separator
constexpr int kRowsBelowItems = 3;  // the separator and the help rows

// The frame characters, in settings.box_chars order.
enum BoxChar : int { TOP_LEFT, TOP, TOP_RIGHT, LEFT, RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT };
constexpr int kSeparator = 0xC4;  // ─
constexpr int kSingleSide = 0xB3;  // │: joins ├ ┤
constexpr int kDoubleSide = 0xBA;  // ║: joins ╟ ╢

struct Box {
  int menu;   // the menu shown
  int col;    // column of the items (the frame is one to the left)
  int row;    // row of the first item (the frame is one above)
  int count;  // items shown
};

int box_char(int which) { return settings.box_chars[static_cast<std::size_t>(which)]; }

void put_run(int c, int n) {
  for (int j = 0; j < n; ++j) put_char(c);
}

// The frame and the separator, in the box colour.
void draw_frame(const Box& b) {
  set_attribute(colour(COL_MENUBOX));
  const int left = b.col - 1;
  const int bottom = b.row + b.count + kRowsBelowItems;
  move_cursor(left, b.row - 1);
  put_char(box_char(TOP_LEFT));
  put_run(box_char(TOP), kInside);
  put_char(box_char(TOP_RIGHT));
  for (int r = b.row; r < bottom; ++r) {
    move_cursor(left, r);
    put_char(box_char(LEFT));
    move_cursor(b.col + kInside, r);
    put_char(box_char(RIGHT));
  }
  move_cursor(left, bottom);
  put_char(box_char(BOTTOM_LEFT));
  put_run(box_char(BOTTOM), kInside);
  put_char(box_char(BOTTOM_RIGHT));

  // The separator joins the side only of a single or double line frame.
  move_cursor(left, b.row + b.count);
  const int side = box_char(LEFT);
  if (side == kSingleSide || side == kDoubleSide) {
    put_char(side == kSingleSide ? 0xC3 : 0xC7);
    put_run(kSeparator, kInside);
    put_char(side == kSingleSide ? 0xB4 : 0xB6);
  } else {
    put_char(side);
    put_run(' ', kInside);
  }
}

// Item k on its row: one space and the name with its hot letters marked,
// and the name of the first key bound to its command at the right.
void draw_item(const Box& b, int k, bool selected) {
  const MenuItem& item = menu_items(b.menu)[static_cast<std::size_t>(k)];
  char line[kInside + 1];
  std::snprintf(line, sizeof line, " %-*.*s", kNameWidth, kNameWidth, item_name(b.menu, k));
  set_attribute(colour(selected ? COL_MENUITEM_SEL : COL_MENUITEM));
  move_cursor(b.col, b.row + k);
  if (selected) {
    draw_text(line);
  } else {
    draw_hot_letters(line);
  }
  const char* key = item.code > 0 ? key_name_of_command(item.code) : nullptr;
  if (key != nullptr) {
    move_cursor(b.col + kKeyEnd + 1 - static_cast<int>(std::strlen(key)), b.row + k);
    draw_text(key);
  }
}

// The help text of item k on the two rows under the separator: the first
// up to its last blank within 26 characters, the second the rest.
void draw_help(const Box& b, int k) {
  const char* help = menu_items(b.menu)[static_cast<std::size_t>(k)].help;
  const std::string text = help;
  std::string first = text, second;
  if (text.size() > static_cast<std::size_t>(kInside)) {
    std::size_t cut = text.rfind(' ', kInside - 1);
    if (cut == std::string::npos || cut == 0) cut = kInside;
    first = text.substr(0, cut);
    std::size_t rest = cut;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    second = text.substr(rest, kInside);
  }
  const std::string rows[kHelpRows] = {first, second};
  set_attribute(colour(COL_MENUBOX));
  for (int r = 0; r < kHelpRows; ++r) {
    char line[kInside + 1];
    std::snprintf(line, sizeof line, "%-*.*s", kInside, kInside, rows[r].c_str());
    move_cursor(b.col, b.row + b.count + 1 + r);
    draw_text(line);
  }
}

// The whole box, over text rows that are finished first (so that the
// pending ones are not drawn over it later).
void draw_box(const Box& b, int current) {
  if (text_rows_pending()) redraw_rows(REDRAW_FINISH, 0, 0);
  screen.status_enabled = 0;  // a command run from the box may have shown it again
  draw_frame(b);
  for (int k = 0; k < b.count; ++k) draw_item(b, k, k == current);
  draw_help(b, current);
  set_attribute(colour(COL_TEXT));
}

// Moves the highlight from item `shown` to item `current` (both redrawn
// with the help text when they differ); `shown` follows.
void move_highlight(const Box& b, int& shown, int current) {
  menu_view.current_item = current;
  if (shown == current) return;
  draw_item(b, shown, false);
  draw_item(b, current, true);
  draw_help(b, current);
  set_attribute(colour(COL_TEXT));
  shown = current;
}

// Where menu m's box stands on this screen: its settings position, moved
// in so that the frame fits, with as many items as fit above the
// separator, the help rows and the frame's last row.
Box place_box(int m) {
  Box b{m, 0, 0, 0};
  menu_box_position(m, &b.col, &b.row);
  const int last_col = settings.screen_last_col;
  const int last_row = settings.screen_last_row;
  if (b.col > last_col - kInside) b.col = last_col - kInside;
  if (b.col < 1) b.col = 1;
  if (b.row > last_row - 4) b.row = last_row - 4;
  if (b.row < 1) b.row = 1;
  const int items = static_cast<int>(menu_items(m).size());
  while (b.count < items && b.row + b.count < last_row - 3) ++b.count;
  return b;
}

// The rectangle the box covers, frame included.
struct Area {
  int top, left, bottom, right;
};
Area area_of(const Box& b) { return {b.row - 1, b.col - 1, b.row + b.count + kRowsBelowItems, b.col + kInside}; }

// Takes the box off the screen: the cells it covered come back as they
// were (whatever owns the rows under it now, also the message line, which
// draws nothing on its reserved row), then the reserved rows under it and
// the text rows it covered are drawn again, the status line with them once
// no other box is open.
void close_box(const Box& b, const std::vector<std::uint16_t>& under) {
  --menus_state.box_stack.count;
  const Area a = area_of(b);
  restore_box(under.data(), a.top, a.left, a.bottom, a.right);
  for (int r = a.top; r < settings.reserved_rows && r <= a.bottom; ++r) row_valid[static_cast<std::size_t>(r)] = 0;
  if (menus_state.box_stack.count == 0) screen.status_enabled = 1;
  const int first = a.top > screen.window_top_row ? a.top : screen.window_top_row;
  if (first <= a.bottom) redraw_rows(REDRAW_ADD, first, a.bottom);
  update_status();
}

// What a key does in a box: read again, close with a result, move the
// highlight by one, show help, or choose an item.
enum class BoxAction { AGAIN, CLOSE, MOVE, HELP, CHOOSE };
struct BoxKey {
  BoxAction action;  // what to do
  int value;         // CLOSE: the result; MOVE: +1 or -1; CHOOSE: the item
};

// Reads one input item in box b. Right and Left close it towards the bar
// when `sideways` (the bar was highlighted as it opened), else beep, as
// every other command does.
BoxKey read_box_key(const Box& b, int current, bool sideways) {
  const int v = get_input(INPUT_MENU);
  if (v == INPUT_NOTHING) return {BoxAction::AGAIN, 0};
  if (v == INPUT_CANCEL) return {BoxAction::CLOSE, MENU_LEFT};
  if (v == -CMD_NEWLINE || v == -CMD_NEWLINE_ALT) return {BoxAction::CHOOSE, current};
  if (v == ' ' || v == -CMD_DOWN) return {BoxAction::MOVE, 1};
  if (v == -CMD_BACKSPACE || v == -CMD_UP) return {BoxAction::MOVE, -1};
  if (v == -CMD_HELP) return {BoxAction::HELP, 0};
  if ((v == -CMD_RIGHT || v == -CMD_LEFT) && sideways) return {BoxAction::CLOSE, v};
  const int k = v > 0 ? item_with_hot_letter(b.menu, b.count, v) : -1;
  if (k >= 0) return {BoxAction::CHOOSE, k};
  beep();
  return {BoxAction::AGAIN, 0};
}

}  // namespace

int run_box(int m, int i) {
  if (menus_state.box_stack.count >= kBoxStackMax) {
    beep();
    return MENU_LEFT;
  }
  const bool sideways = menu_view.bar_active != 0;
  const int saved_topic = screen.help_topic;
  const MenuView saved_view = menu_view;
  const Box b = place_box(m);
  const auto items = menu_items(m);
  menus_state.box_stack.boxes[static_cast<std::size_t>(menus_state.box_stack.count++)] =
      BoxEntry{b.col, b.row, kInside, b.count + 2};
  menu_view.box_open = 1;
  menu_view.box_col = b.col;
  menu_view.box_row = b.row;
  // The mouse takes the item rows for the box: a pointer resting on the
  // separator or the help would have the highlight chase it round for ever.
  menu_view.box_height = b.count;

  const Area a = area_of(b);
  std::vector<std::uint16_t> under(static_cast<std::size_t>((a.bottom - a.top + 1) * (a.right - a.left + 1)));
  if (text_rows_pending()) redraw_rows(REDRAW_FINISH, 0, 0);  // the cells under it as they are to be
  save_box(under.data(), a.top, a.left, a.bottom, a.right);
  menu_view.bar_active = 0;
  int current = i > 0 && i < b.count ? i : 0;
  int shown = current;  // the item drawn highlighted
  draw_box(b, current);
  int result = MENU_LEFT;
  for (;;) {
    take_help_topic(items[static_cast<std::size_t>(current)].code);
    move_highlight(b, shown, current);
    const BoxKey key = read_box_key(b, current, sideways);
    if (key.action == BoxAction::CLOSE) {
      result = key.value;
      break;
    }
    if (key.action == BoxAction::MOVE) current = (current + key.value + b.count) % b.count;
    if (key.action == BoxAction::HELP) {
      show_help(screen.help_topic);
      draw_box(b, current);
    }
    if (key.action != BoxAction::CHOOSE) continue;

    const int k = key.value;
    current = k;
    move_highlight(b, shown, current);
    set_attribute(colour(COL_TEXT));
    const int code = items[static_cast<std::size_t>(k)].code;
    const int r = code > 0 ? run_command(code) : code < 0 ? open_menu(-code, 0) : k + 1;
    // A result closes the box unless it only moves a bar this box is not
    // under (r + m > 0 passes choices and command results, not -109 or -106).
    if (r != 0 && r + m > 0) {
      result = r;
      break;
    }
    draw_box(b, current);
  }

  screen.help_topic = saved_topic;
  menu_view = saved_view;
  close_box(b, under);
  return result;
}

}  // namespace nib
