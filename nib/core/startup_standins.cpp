// STAND-INS: see startup_standins.h.
#include "nib/core/startup_standins.h"

#include <cctype>
#include <cstring>
#include <string>

#include "nib/config/settings.h"
#include "nib/core/editor.h"
#include "nib/files/edit_buffer.h"
#include "nib/files/standin_log.h"
#include "nib/menus/menu.h"
#include "nib/screen/display.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/text/window.h"

namespace nib {

void clear_key_prefix() {}

void type_char(int) {}

int dispatch_low(int code) {
  keymap_guard();
  switch (code) {
    case CMD_SAVE_ALL:
    case CMD_SAVE_EXIT:
    case CMD_EXIT:
      exit_editor(code, EXIT_TO_DOS);
      return 1;
    case CMD_CONFIGURE:
      exit_editor(code, EXIT_FOR_CONFIGURE);
      return 1;
    case CMD_MAKE:
      exit_editor(code, EXIT_FOR_MAKE);
      return 1;
    case CMD_GOTO_LINE:
      return goto_line_command();
    default:
      return menu_command(code);
  }
}

namespace {

struct CommandEntry {
  int code;      // command code
  int (*run)();  // what it runs
};

// The block's ends at the cursor, shown at once (the mouse marks a block
// with them).
int mark_block(int mark) {
  current_buffer.marks[static_cast<std::size_t>(mark)] = current_buffer.cursor_offset;
  redraw_window();
  return 1;
}
int block_start_here() { return mark_block(MARK_BLOCK_START); }
int block_end_here() { return mark_block(MARK_BLOCK_END); }

// The movement commands and the block marks, so that the keys and the
// mouse can be tried before the dispatcher's full tables exist.
constexpr CommandEntry kInterimCommands[] = {
    {CMD_BLOCK_START, block_start_here},
    {CMD_BLOCK_END, block_end_here},
    {CMD_UP, cursor_up},
    {CMD_WINDOW_TOP, window_top},
    {CMD_PAGE_UP, page_up},
    {CMD_TEXT_START, text_start},
    {CMD_DOWN, cursor_down},
    {CMD_WINDOW_BOTTOM, window_bottom},
    {CMD_PAGE_DOWN, page_down},
    {CMD_TEXT_END, text_end},
    {CMD_LEFT, left_wrap},
    {CMD_WORD_LEFT, word_left_wrap},
    {CMD_LINE_START, line_start},
    {CMD_RIGHT, right_wrap},
    {CMD_WORD_RIGHT, word_right_wrap},
    {CMD_LINE_END, line_end},
    {CMD_SCROLL_BACK, scroll_line_back},
    {CMD_SCROLL_FORWARD, scroll_line_forward},
};

}  // namespace

int dispatch_high(int code) {
  for (const CommandEntry& e : kInterimCommands) {
    if (e.code == code) {
      e.run();
      break;
    }
  }
  return 1;
}

int dispatch_command(int code) { return code <= kLastLowCommand ? dispatch_low(code) : dispatch_high(code); }

void close_key_logs() {}

}  // namespace nib
