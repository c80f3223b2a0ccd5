// The help viewer over the text window.
#include "nib/config/help_viewer.h"

#include <new>

#include "nib/base/command_codes.h"
#include "nib/base/input_values.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/files/files_state.h"
#include "nib/files/pick_list.h"
#include "nib/platform/ascii.h"
#include "nib/platform/dos.h"
#include "nib/platform/mouse_driver.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"

namespace nib {

HelpViewerState help_viewer;

void HelpViewerState::reset() {
  if (handle >= 0) dos_close(handle);
  delete[] text;
  delete page;
  *this = HelpViewerState{};
}

namespace {

constexpr KeyCode kClick = -1;  // a left click, which the viewer handles itself

int read_help_file(void* context, long offset, std::uint8_t* buf, int n) {
  const int handle = *static_cast<const int*>(context);
  if (dos_seek(handle, offset, DOS_SEEK_SET) != offset) return 0;
  const int got = dos_read(handle, buf, static_cast<unsigned>(n));
  return got < 0 ? 0 : got;
}

// The selected reference: COL_HELP with its colours swapped, which always
// differs from it but for a colour on itself, where the intensity differs.
int selected_attribute() {
  const int help = colour(COL_HELP);
  const int swapped = (help >> 4 & 0x0F) | (help << 4 & 0xF0);
  return swapped != help ? swapped : help ^ 0x08;
}

void put_cell(int row, int col, int ch, int attribute) {
  if (row < screen.window_top_row || row > settings.screen_last_row || col < 0 || col > settings.screen_last_col) return;
  const std::uint16_t cell = static_cast<std::uint16_t>(attribute << 8 | (ch & 0xFF));
  restore_box(&cell, row, col, row, col);
}

// Loads page `topic` into the buffer unless it is there; an empty page is
// page 0 instead. The page now loaded.
int load_page(int topic) {
  HelpViewerState& v = help_viewer;
  if (topic == v.loaded_page) return topic;
  int n = help_read_page(v.index, topic, read_help_file, &v.handle, v.text);
  if (n <= 0 && topic != 0) {
    topic = 0;
    if (v.loaded_page == 0) return 0;
    n = help_read_page(v.index, 0, read_help_file, &v.handle, v.text);
  }
  help_parse(v.text, n, screen.window_top_row, *v.page);
  v.text_length = n;
  v.loaded_page = topic;
  return topic;
}

// The page from its second line on, from column 0 of window_top_row; what
// does not fit the window is left out.
void draw_page() {
  const HelpViewerState& v = help_viewer;
  const int attribute = colour(COL_HELP);
  int i = 0;
  while (i < v.text_length && v.text[i] != '\n') ++i;
  int row = screen.window_top_row, col = 0;
  for (++i; i < v.text_length && row <= settings.screen_last_row; ++i) {
    const std::uint8_t b = v.text[i];
    if (b == '\n') {
      ++row;
      col = 0;
    } else if (b == '\r') {
      col = 0;
    } else {
      put_cell(row, col++, b, attribute);
    }
  }
}

// Reference k's text in `attribute`, on its row only.
void draw_link(int k, int attribute) {
  const HelpViewerState& v = help_viewer;
  const HelpLink& link = v.page->links[static_cast<std::size_t>(k)];
  const std::uint8_t* end = v.text + v.text_length;
  const std::uint8_t* p = link.text;
  for (int n = 0; n < link.length && p < end && *p != '\n' && *p != '\r'; ++n, ++p) {
    put_cell(link.row - 1, link.col + n, *p, attribute);
  }
}

bool link_covers(const HelpLink& link, int row, int col) {
  return link.row - 1 == row && col >= link.col && col < link.col + link.length;
}

// The reference Up (step -1) or Down (+1) moves to from `from`: the nearest
// one that way on another row whose columns hold from's first column; from
// itself when there is none.
int link_above_below(int from, int step) {
  const HelpPage& page = *help_viewer.page;
  const HelpLink& at = page.links[static_cast<std::size_t>(from)];
  for (int k = from + step; k >= 0 && k < page.link_count; k += step) {
    const HelpLink& link = page.links[static_cast<std::size_t>(k)];
    if (link.row != at.row && at.col >= link.col && at.col < link.col + link.length) return k;
  }
  return from;
}

// The first reference whose text begins with `c`, either case; -1 none.
int link_of_letter(int c) {
  const HelpPage& page = *help_viewer.page;
  for (int k = 0; k < page.link_count; ++k) {
    const HelpLink& link = page.links[static_cast<std::size_t>(k)];
    if (link.length > 0 && ascii_lower(static_cast<char>(*link.text)) == ascii_lower(static_cast<char>(c))) return k;
  }
  return -1;
}

// The next raw key; one a redraw pass already took counts.
KeyCode next_key() {
  if (screen.pending_key > 0 && !macro_status.playing) {
    const KeyCode k = static_cast<KeyCode>(screen.pending_key);
    screen.pending_key = 0;
    return k;
  }
  return wait_key();
}

constexpr int kClose = -1;

// Lets the user choose among the shown page's references: the page to go
// to next, or kClose.
int choose_link() {
  const HelpPage& page = *help_viewer.page;
  const int count = page.link_count;
  const int selected_colour = selected_attribute(), help_colour = colour(COL_HELP);
  int selected = 0;
  draw_link(selected, selected_colour);
  for (;;) {
    const KeyCode k = next_key();
    int to = selected;
    if (k == kClick) {
      const MouseButtonLog& left = mouse_driver.log[MOUSE_LEFT];
      const int row = left.press_y / 8, col = left.press_x / 8;
      draw_link(selected, help_colour);
      if (row < screen.window_top_row) return kClose;
      for (int tried = 0, at = selected; tried < count; ++tried, at = (at + 1) % count) {
        if (link_covers(page.links[static_cast<std::size_t>(at)], row, col)) return page.links[static_cast<std::size_t>(at)].target;
      }
      draw_link(selected, selected_colour);
      continue;
    }
    const int value = translate_key(k, INPUT_WAIT);
    if (value > 0 && value < 256) {
      const int letter = link_of_letter(value);
      if (letter >= 0) return page.links[static_cast<std::size_t>(letter)].target;
      continue;
    }
    switch (value) {
      case INPUT_CANCEL:
      case -CMD_HELP: return kClose;
      case -CMD_NEWLINE:
      case -CMD_NEWLINE_ALT: return page.links[static_cast<std::size_t>(selected)].target;
      case -CMD_LEFT:
      case -CMD_WORD_LEFT: to = selected > 0 ? selected - 1 : count - 1; break;
      case -CMD_RIGHT:
      case -CMD_WORD_RIGHT: to = selected + 1 < count ? selected + 1 : 0; break;
      case -CMD_UP: to = link_above_below(selected, -1); break;
      case -CMD_DOWN: to = link_above_below(selected, 1); break;
      case -CMD_LINE_START: to = 0; break;
      case -CMD_LINE_END: to = count - 1; break;
      default: break;
    }
    if (to != selected) {
      draw_link(selected, help_colour);
      selected = to;
      draw_link(selected, selected_colour);
    }
  }
}

}  // namespace

int help_show(int topic) {
  HelpViewerState& v = help_viewer;
  if (v.handle < 0) {
    v.handle = dos_open(settings.help_path, DOS_READ);
    if (v.handle < 0) return show_error(MSG_NO_HELP_FILE);
  }
  if (v.text == nullptr) v.text = new (std::nothrow) std::uint8_t[kHelpPageBytes + 1];
  if (v.page == nullptr) v.page = new (std::nothrow) HelpPage;
  if (v.text == nullptr || v.page == nullptr) return show_error(MSG_NO_ROOM);

  const std::int16_t saved_depth = screen.menu_depth;
  screen.menu_depth = -1;
  for (;;) {
    if (topic < 0 || topic >= kHelpPages) topic = 0;
    help_index_to(v.index, topic, read_help_file, &v.handle);
    if (v.index.page_start[1] == 0) {
      screen.menu_depth = saved_depth;
      return show_error(MSG_BAD_HELP_FILE);
    }
    set_attribute(colour(COL_HELP));
    clear_window();
    hide_cursor();
    topic = load_page(topic);
    draw_page();
    if (v.page->link_count == 0) {
      next_key();
      break;
    }
    topic = choose_link();
    if (topic == kClose) break;
  }
  set_attribute(colour(COL_TEXT));
  if (files_state.pick_list_shown) {
    draw_pick_list();
  } else {
    redraw_window();
  }
  screen.menu_depth = saved_depth;
  return 1;
}

}  // namespace nib
