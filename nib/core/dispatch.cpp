// The dispatch table: every command code and the function that runs it,
// with the steps around every command. Codes 0-60 make the first table
// (dispatch_low), 62-152 the second (dispatch_high).
#include "nib/core/dispatch.h"

#include <array>
#include <type_traits>

#include "nib/build/compile.h"
#include "nib/commands/blocks.h"
#include "nib/commands/buffer_commands.h"
#include "nib/commands/choose_range.h"
#include "nib/commands/editing_commands.h"
#include "nib/commands/key_log.h"
#include "nib/commands/macro_file.h"
#include "nib/commands/macros.h"
#include "nib/commands/marks.h"
#include "nib/commands/print_command.h"
#include "nib/commands/prompted_commands.h"
#include "nib/commands/restore.h"
#include "nib/commands/search_commands.h"
#include "nib/config/help_viewer.h"
#include "nib/core/editor.h"
#include "nib/files/buffers.h"
#include "nib/files/dos_command.h"
#include "nib/menus/menu.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/status_line.h"
#include "nib/text/editing.h"
#include "nib/text/window.h"

namespace nib {
namespace {

// The three limits pick ranges out of one array, kRoutes, as there is no second array in memory.
// Code 61 falls between 60 and 62 on purpose: neither dispatcher accepts it as in its table, so it
// ends in unassigned.
constexpr int kLastLowTable = 60;    // the first table's last code
constexpr int kFirstHighTable = 62;  // the second table's first code
// Code 9 (CMD_EXIT) is the last to get the full redraw and 10 (CMD_LOWER) the first to go without.
// Giving another command the redraw by raising this limit gives it to every code in between too.
constexpr int kLastRedrawnFirst = 9; // codes 1 to this redraw the window and the status line first

// Code 0: nothing.
int nothing(int) { return 0; }

// A code with no command (22, 61, 153 and up).
int unassigned(int) { return show_error(MSG_NOT_IMPLEMENTED); }

// A command whose part of the editor is not built yet: the same message.
int not_built(int) { return show_error(MSG_NOT_IMPLEMENTED); }

// F1: the page of the command running or the item highlighted when the key
// came, which is why the dispatcher leaves the topic as it is for it.
int help_command() { return help_show(screen.help_topic); }

// Runs F with the command code when it takes one, else without.
template <auto F>
int call(int code) {
  // The choice is made at compile time for each F, and the branch not taken is discarded, so a
  // function without parameters never has to compile as F(code). This gives each handler the one
  // signature that CommandRoute::run needs.
  if constexpr (std::is_invocable_v<decltype(F), int>) {
    // The code lets one function serve several entries: exit_command stands at 6 to 9, 18 and 19
    // and tells them apart by this argument alone.
    return F(code);
  } else {
    // The code is dropped here, so a function without parameters cannot tell which entry started
    // it.
    return F();
  }
}

// One row of the table. The code is not used to find the row, since lookup is by index; it is
// there so that routes_in_order can prove the row stands in its place.
struct CommandRoute {
  std::uint8_t code;     // the command code, equal to the entry's index
  int (*run)(int code);  // runs the command; its result is the command's
};

// Indexed directly by command code, so a row can't be left out or moved: codes without a command
// keep a row that shows the message. The row for 61 is there only to keep 62 and up at their own
// index, as dispatch_low and dispatch_high both turn 61 away before the lookup. To put a finished
// command in, replace not_built in its row with call<its function>.
constexpr std::array<CommandRoute, kCommandCount> kRoutes = {{
    {CMD_NONE, nothing},
    {CMD_SAVE, call<save_command>},
    {CMD_EDIT_FILE, call<edit_file_command>},
    {CMD_ABORT, call<abort_command>},
    {CMD_READ_FILE, call<read_file_command>},
    {CMD_WRITE_PART, call<write_part_command>},
    {CMD_SAVE_ALL, call<exit_command>},
    {CMD_SAVE_EXIT, call<exit_command>},
    {CMD_CONFIGURE, call<exit_command>},
    {CMD_EXIT, call<exit_command>},
    {CMD_LOWER, not_built},
    {CMD_UPPER, not_built},
    {CMD_GRAPHIC, call<graphic_command>},
    {CMD_SEQ_INSERT, call<seq_insert_command>},
    {CMD_SEQ_SET, call<seq_set_command>},
    {CMD_COMMENT, not_built},
    {CMD_AUTO_INDENT, call<auto_indent_command>},
    {CMD_COMPILE, call<compile_command>},
    {CMD_DEBUG, call<exit_command>},
    {CMD_MAKE, call<exit_command>},
    {CMD_COMPARE, call<compare_command>},
    {CMD_SYSTEM, call<system_command>},
    {CMD_UNASSIGNED_22, unassigned},
    {CMD_FIND, call<find_command>},
    {CMD_FIND_CASE, call<find_command>},
    {CMD_REPLACE, call<replace_command>},
    {CMD_REPLACE_GLOBAL, call<replace_global_command>},
    {CMD_SEARCH_ASK, call<find_with_options_command>},
    {CMD_REPLACE_ASK, call<find_with_options_command>},
    {CMD_MACRO_WRITE, call<macro_write_command>},
    {CMD_MACRO_READ, call<macro_read_command>},
    {CMD_MACRO_REPEAT, call<macro_repeat_command>},
    {CMD_LEFT_MARGIN, call<margin_command>},
    {CMD_RIGHT_MARGIN, call<margin_command>},
    {CMD_TAB_WIDTH, call<tab_width_command>},
    {CMD_LOG_RECORD, call<log_record_command>},
    {CMD_LOG_REPLAY, call<log_replay_command>},
    {CMD_GOTO_LINE, call<goto_line_command>},
    {CMD_INDENT, not_built},
    {CMD_OUTDENT, not_built},
    {CMD_PRINT, call<print_command>},
    {CMD_FORMAT, not_built},
    {CMD_TABS_TO_SPACES, not_built},
    {CMD_SPACES_TO_TABS, not_built},
    {CMD_YANK, call<yank_command>},
    {CMD_TAB, call<tab_command>},
    {CMD_NEWLINE, call<newline_command>},
    {CMD_NEWLINE_ALT, call<newline_command>},
    {CMD_MENU_BAR, call<menu_command>},
    {CMD_MENU_QUICK, call<menu_command>},
    {CMD_MENU_BLOCKFILE, call<menu_command>},
    {CMD_MENU_FILE, call<menu_command>},
    {CMD_MENU_MOVE, call<menu_command>},
    {CMD_MENU_EDIT, call<menu_command>},
    {CMD_MENU_BLOCK, call<menu_command>},
    {CMD_DELETE_PART, call<delete_part_command>},
    {CMD_MENU_SEARCH, call<menu_command>},
    {CMD_MENU_COMPILE, call<menu_command>},
    {CMD_MENU_RECORD, call<menu_command>},
    {CMD_MENU_PLAY, call<menu_command>},
    {CMD_MENU_TEXT, call<menu_command>},
    {CMD_UNASSIGNED_61, unassigned},
    {CMD_UPDATE, call<update_command>},
    {CMD_MARK_PLACE, call<numbered_command>},
    {CMD_MARK_PLACE_1, call<place_mark>},
    {CMD_MARK_PLACE_2, call<place_mark>},
    {CMD_MARK_PLACE_3, call<place_mark>},
    {CMD_MARK_PLACE_4, call<place_mark>},
    {CMD_MARK_PLACE_5, call<place_mark>},
    {CMD_MARK_PLACE_6, call<place_mark>},
    {CMD_MARK_PLACE_7, call<place_mark>},
    {CMD_MARK_PLACE_8, call<place_mark>},
    {CMD_MARK_PLACE_9, call<place_mark>},
    {CMD_MARK_GOTO, call<numbered_command>},
    {CMD_MARK_GOTO_1, call<goto_mark>},
    {CMD_MARK_GOTO_2, call<goto_mark>},
    {CMD_MARK_GOTO_3, call<goto_mark>},
    {CMD_MARK_GOTO_4, call<goto_mark>},
    {CMD_MARK_GOTO_5, call<goto_mark>},
    {CMD_MARK_GOTO_6, call<goto_mark>},
    {CMD_MARK_GOTO_7, call<goto_mark>},
    {CMD_MARK_GOTO_8, call<goto_mark>},
    {CMD_MARK_GOTO_9, call<goto_mark>},
    {CMD_MATCH_BRACKET, call<match_bracket_command>},
    {CMD_BLOCK_START, call<block_start_here>},
    {CMD_BLOCK_END, call<block_end_here>},
    {CMD_TAG_PLACE, call<place_tag>},
    {CMD_TAG_SWAP, call<swap_tag>},
    {CMD_GOTO_BLOCK_START, call<goto_block_start>},
    {CMD_GOTO_BLOCK_END, call<goto_block_end>},
    {CMD_HILITE, call<toggle_highlight>},
    {CMD_BLOCK_MOVE, call<move_block>},
    {CMD_BLOCK_COPY, call<copy_block>},
    {CMD_BLOCK_SAVE, call<cut_to_tag>},
    {CMD_BLOCK_RESTORE, call<block_insert_command>},
    {CMD_INSERT_MODE, call<insert_mode_command>},
    {CMD_OVERTYPE_MODE, call<overtype_mode_command>},
    {CMD_TOGGLE_MODE, call<toggle_mode_command>},
    {CMD_UP, call<cursor_up>},
    {CMD_WINDOW_TOP, call<window_top>},
    {CMD_PAGE_UP, call<page_up>},
    {CMD_TEXT_START, call<text_start>},
    {CMD_DOWN, call<cursor_down>},
    {CMD_WINDOW_BOTTOM, call<window_bottom>},
    {CMD_PAGE_DOWN, call<page_down>},
    {CMD_TEXT_END, call<text_end>},
    {CMD_LEFT, call<left_wrap>},
    {CMD_WORD_LEFT, call<word_left_wrap>},
    {CMD_LINE_START, call<line_start>},
    {CMD_RIGHT, call<right_wrap>},
    {CMD_WORD_RIGHT, call<word_right_wrap>},
    {CMD_LINE_END, call<line_end>},
    {CMD_OPEN_LINE, call<open_line_command>},
    {CMD_SCROLL_BACK, call<scroll_line_back>},
    {CMD_SCROLL_FORWARD, call<scroll_line_forward>},
    {CMD_DELETE_CHAR, call<delete_char>},
    {CMD_BACKSPACE, call<backspace_command>},
    {CMD_DELETE_WORD, call<delete_word>},
    {CMD_DELETE_EOL, call<delete_eol_command>},
    {CMD_DELETE_LINE, call<delete_line_command>},
    {CMD_BLOCK_DELETE, call<delete_block>},
    {CMD_SEARCH_NEXT, call<search_on_command>},
    {CMD_SEARCH_LAST, call<search_on_command>},
    {CMD_SEARCH_AGAIN, call<search_on_command>},
    {CMD_RESTORE, call<restore_deletion>},
    {CMD_BUFFER_1, call<buffer_command>},
    {CMD_BUFFER_2, call<buffer_command>},
    {CMD_BUFFER_3, call<buffer_command>},
    {CMD_BUFFER_4, call<buffer_command>},
    {CMD_BUFFER_5, call<buffer_command>},
    {CMD_MACRO_STORE, call<numbered_command>},
    {CMD_MACRO_STORE_10, call<macro_store_command>},
    {CMD_MACRO_STORE_1, call<macro_store_command>},
    {CMD_MACRO_STORE_2, call<macro_store_command>},
    {CMD_MACRO_STORE_3, call<macro_store_command>},
    {CMD_MACRO_STORE_4, call<macro_store_command>},
    {CMD_MACRO_STORE_5, call<macro_store_command>},
    {CMD_MACRO_STORE_6, call<macro_store_command>},
    {CMD_MACRO_STORE_7, call<macro_store_command>},
    {CMD_MACRO_STORE_8, call<macro_store_command>},
    {CMD_MACRO_STORE_9, call<macro_store_command>},
    {CMD_MACRO_PLAY, call<numbered_command>},
    {CMD_MACRO_PLAY_10, call<macro_play_command>},
    {CMD_MACRO_PLAY_1, call<macro_play_command>},
    {CMD_MACRO_PLAY_2, call<macro_play_command>},
    {CMD_MACRO_PLAY_3, call<macro_play_command>},
    {CMD_MACRO_PLAY_4, call<macro_play_command>},
    {CMD_MACRO_PLAY_5, call<macro_play_command>},
    {CMD_MACRO_PLAY_6, call<macro_play_command>},
    {CMD_MACRO_PLAY_7, call<macro_play_command>},
    {CMD_MACRO_PLAY_8, call<macro_play_command>},
    {CMD_MACRO_PLAY_9, call<macro_play_command>},
    {CMD_HELP, call<help_command>},
}};

// Evaluated by the compiler for the static_assert below. A table with too few rows fails as well:
// the missing ones at the end are zero-filled, so their code 0 differs from their index. Only
// codes are compared, so a wrong function beside the right code is not noticed.
constexpr bool routes_in_order() {
  for (int i = 0; i < kCommandCount; ++i) {
    if (kRoutes[static_cast<std::size_t>(i)].code != i) return false;
  }
  return true;
}
static_assert(routes_in_order(), "entry i of the dispatch table runs code i");

// Runs `code` with help_topic at its page, then puts the topic back.
int run_with_help(int code, bool in_table) {
  // Kept in a local variable, so that commands can nest: when a menu command dispatches the chosen
  // item, the inner call puts back the menu's topic and the outer one the topic from before the
  // menu.
  const int saved = screen.help_topic;
  // CMD_HELP is left out because help_command reads this same field to choose the page; setting it
  // here would replace the topic the user asked about.
  if (code != CMD_HELP) screen.help_topic = command_help_page(code);
  // in_table must be false for a code outside kRoutes, since nothing else guards the index: -1
  // cast to size_t would be a huge one. The callers work it out from their own range.
  const int result = in_table ? kRoutes[static_cast<std::size_t>(code)].run(code) : unassigned(code);
  // Whatever the command itself did to the topic is undone here. An exit command that ends the
  // program does not come back to this line.
  screen.help_topic = saved;
  return result;
}

}  // namespace

// The key map check comes before any drawing, so the redraws follow its message and its wait for a
// key. A code that belongs to the other table, such as 100, is still redrawn for and then reported
// as unassigned, although kRoutes has a row for it.
int dispatch_low(int code) {
  keymap_guard();
  // Code 0 is excluded, so doing nothing costs only the redraw of the reserved rows.
  if (code >= 1 && code <= kLastRedrawnFirst) {
    // The file and exit commands ask and report over an up-to-date screen.
    redraw_window();
    // Stays 1 after the command; unlike the help topic, it is not put back here.
    screen.status_enabled = 1;
    draw_status_now();
  }
  redraw_lines();
  // The lower bound matters because dispatch_command passes negative codes here: -1 gives false
  // and ends in unassigned instead of indexing the table.
  return run_with_help(code, code >= 0 && code <= kLastLowTable);
}

// Neither checks the key map nor redraws anything before the command, unlike dispatch_low.
int dispatch_high(int code) {
  run_with_help(code, code >= kFirstHighTable && code < kCommandCount);
  // The command's own result is dropped, so a caller gets 1 even when the command was cancelled or
  // the code was unassigned.
  return 1;
}

// Only the upper side is tested: negative codes go to dispatch_low and codes past the end of the
// table to dispatch_high, and each turns them away with its own range test.
int dispatch_command(int code) { return code <= kLastLowCommand ? dispatch_low(code) : dispatch_high(code); }

}  // namespace nib
