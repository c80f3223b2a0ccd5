// The wildcard pick list: collecting the names, drawing them in columns of
// 13, and moving through them until one is chosen.
#include "nib/files/pick_list.h"

#include <cstdio>
#include <cstring>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/files/file_io.h"
#include "nib/files/file_names.h"
#include "nib/platform/ascii.h"
#include "nib/platform/dos.h"
#include "nib/platform/mouse_driver.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"

namespace nib {

namespace {

constexpr int kCell = 13;                          // 12 characters and a NUL; also the column width
constexpr int kCells = CHUNK_TEXT_MAX / kCell;     // names the list buffer holds
constexpr int kLastMacroCommand = CMD_BUFFER_5;    // above it: commands run from the list (macros)
constexpr int kPickHelpTopic = 15;                 // the help page of the pick list

TextChunk* names = nullptr;  // the list buffer: one chunk, kept for the run
int name_count = 0;          // names stored in it

char* name_at(int k) { return names->text + k * kCell; }
int columns() { return (settings.screen_last_col + 1) / kCell; }
int first_row() { return screen.window_top_row + 1; }

int entry_row(int k) { return first_row() + k / columns(); }
int entry_col(int k) { return kCell * (k % columns()); }

// The highlighted entry, from the cursor fields.
int current_entry() {
  return (current_buffer.cursor_row - first_row()) * columns() + current_buffer.cursor_col / kCell;
}

void draw_entry(int k) {
  const bool lit = entry_row(k) == current_buffer.cursor_row && entry_col(k) == current_buffer.cursor_col;
  set_attribute(colour_table[lit ? COL_BLOCK : COL_TEXT]);
  move_cursor(entry_col(k), entry_row(k));
  for (const char* c = name_at(k); *c != '\0'; ++c) put_char(static_cast<unsigned char>(*c));
}

void highlight(int k) {
  const int old = current_entry();
  current_buffer.cursor_row = entry_row(k);
  current_buffer.cursor_col = entry_col(k);
  draw_entry(old);
  draw_entry(k);
  set_attribute(colour_table[COL_TEXT]);
}

// Collects the names the pattern matches, lower-cased, up to what the
// window shows. The count.
int collect(const char* pattern) {
  const int rows = settings.screen_last_row - first_row() + 1;
  int capacity = rows > 0 ? columns() * rows : 0;
  if (capacity > kCells) capacity = kCells;
  int n = 0;
  DosFind f;
  for (int more = dos_find_first(pattern, DOS_ATTR_NORMAL, &f) == 0; more && n < capacity;
       more = dos_find_next(&f) == 0) {
    if (f.attrib & DOS_ATTR_DIRECTORY) continue;
    char* cell = name_at(n++);
    std::memset(cell, 0, kCell);
    for (int i = 0; i < kCell - 1 && f.name[i] != '\0'; ++i) {
      cell[i] = ascii_lower(f.name[i]);
    }
  }
  dos_find_close(&f);
  return n;
}

// The entry a key moves to from k, or -1 when the key is not a move.
// Moves that would leave the list answer k itself.
int moved(int value, int k) {
  const int cols = columns();
  const int last = name_count - 1;
  const int row_start = k - k % cols;
  int to;
  switch (value) {
    case ' ':
    case -CMD_RIGHT: to = k + 1; break;
    case -CMD_LEFT:
    case -CMD_BACKSPACE: to = k - 1; break;
    case -CMD_UP: to = k - cols; break;
    case -CMD_DOWN: to = k + cols; break;
    case -CMD_WINDOW_TOP: to = 0; break;
    case -CMD_LINE_START: to = row_start; break;
    case -CMD_LINE_END: to = row_start + cols - 1 < last ? row_start + cols - 1 : last; break;
    case -CMD_WINDOW_BOTTOM: to = last; break;
    default: return -1;
  }
  return to < 0 || to > last ? k : to;
}

// A click: the entry under it, -1 to leave (above the list), or -2 to ignore.
int clicked() {
  const MouseButtonLog& left = mouse_driver.log[MOUSE_LEFT];
  const int row = left.press_y / 8;
  const int col = left.press_x / 8;
  if (row < first_row()) return -1;
  const int k = col / kCell + columns() * (row - first_row());
  return col / kCell < columns() && k < name_count ? k : -2;
}

// Runs the list until a choice (the entry) or leaving (-1).
int choose() {
  for (;;) {
    const int value = get_input(INPUT_PROMPT);
    const int k = current_entry();
    if (value == -CMD_NEWLINE || value == -CMD_NEWLINE_ALT) return k;
    if (value == INPUT_CANCEL) return -1;
    if (value == INPUT_MOUSE_CANCEL) {
      const int at = clicked();
      if (at >= -1) return at;
      continue;
    }
    const int to = moved(value, k);
    if (to >= 0) {
      if (to != k) highlight(to);
    } else if (value < -kLastMacroCommand) {
      run_command(-value);
    }
  }
}

}  // namespace

int draw_pick_list() {
  set_attribute(colour_table[COL_TEXT]);
  clear_window();
  for (int k = 0; k < name_count; ++k) draw_entry(k);
  set_attribute(colour_table[COL_TEXT]);
  return name_count;
}

int pick_file(char* input) {
  if (names == nullptr) names = chunk_alloc();
  name_count = names != nullptr ? collect(input) : 0;
  if (name_count == 0) {
    show_error(MSG_CANNOT_FIND);
    return 0;
  }
  char dir[PATH_BYTES];
  std::strcpy(dir, split_path(input).dir);

  EditBuffer& b = current_buffer;
  const int saved_row = b.cursor_row, saved_depth = screen.menu_depth;
  const std::int32_t saved_col = b.cursor_col;
  const int saved_topic = screen.help_topic;
  // The list owns the screen (and the mouse) from here on; the message goes
  // on the row above the names once they are drawn.
  screen.help_topic = kPickHelpTopic;
  b.cursor_row = first_row();
  b.cursor_col = 0;
  screen.menu_depth = -1;
  files_state.pick_list_shown = true;
  draw_pick_list();
  show_message(MSG_PICK_FILE, 0);
  const int chosen = choose();

  int length = -1;
  if (chosen >= 0) {
    char path[PATH_BYTES];
    const int n = std::snprintf(path, sizeof path, "%s%s", dir, name_at(chosen));
    if (n > 0 && n < PATH_BYTES) {
      std::memcpy(input, path, static_cast<std::size_t>(n) + 1);
      length = n;
    }
  }
  b.cursor_row = saved_row;
  b.cursor_col = saved_col;
  screen.help_topic = saved_topic;
  files_state.pick_list_shown = false;
  screen.menu_depth = saved_depth;
  clear_message();
  redraw_window();
  return length;
}

}  // namespace nib
