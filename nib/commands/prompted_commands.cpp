// The dispatcher's own commands (see prompted_commands.h).
#include "nib/commands/prompted_commands.h"

#include <algorithm>
#include <cstdio>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/commands/choose_range.h"
#include "nib/commands/write_range.h"
#include "nib/files/file_io.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/editing.h"
#include "nib/text/window.h"

namespace nib {


namespace {

constexpr int kMaxSetting = 0x7FFF;  // margins and the sequence number are 16-bit

}  // namespace

int save_command(int) { return save_buffer(0); }

int edit_file_command(int) {
  const int length = prompt_file_name(MSG_FILE_TO_EDIT, files_state.file_input);
  if (length < 0) return 0;
  if (!save_buffer(1)) return 0;
  if (length > 0) load_file(files_state.file_input);  // an empty answer only empties the buffer
  return 1;
}

int read_file_command(int) {
  if (prompt_file_name(MSG_FILE_TO_READ, files_state.file_input) <= 0) return 0;
  const int read = insert_file(files_state.file_input);
  if (read == 0) show_error(MSG_CANNOT_FIND);  // the file cannot be opened: nothing was read
  if (read <= 0) return 0;
  current_buffer.modified = 1;
  redraw_rows(REDRAW_ADD, current_buffer.cursor_row, settings.screen_last_row);
  return 1;
}

int write_part_command(int) {
  if (prompt_file_name(MSG_FILE_TO_WRITE, files_state.file_input) <= 0) return 0;
  return static_cast<int>(write_range(files_state.file_input));  // 1, or the chooser's answer, or 0
}

int graphic_command(int) {
  const int value = prompt_number(MSG_CHARACTER_CODE, commands_state.last_graphic);
  // Tab, newline, carriage return and ^Z are not characters of a line.
  if (value < 1 || value > 255 || value == '\t' || value == '\n' || value == '\r' || value == 0x1A) return 0;
  commands_state.last_graphic = value;
  type_char(value);
  return 1;
}

int seq_insert_command(int) {
  char digits[8];
  const int length = std::snprintf(digits, sizeof digits, "%d", commands_state.sequence_number);
  commands_state.sequence_number = static_cast<std::int16_t>(commands_state.sequence_number + 1);
  insert_or_report(digits, length);  // the cursor stays in front of the number
  redraw_cursor_line();
  return 1;
}

int seq_set_command(int) {
  const int value = prompt_number(MSG_SEQUENCE_NUMBER, commands_state.sequence_number);
  if (value < 0 || value > kMaxSetting) return 0;
  commands_state.sequence_number = static_cast<std::int16_t>(value);
  return 1;
}

int margin_command(int code) {
  std::int16_t& margin = code == CMD_LEFT_MARGIN ? settings.left_margin : settings.right_margin;
  const int shown = code == CMD_LEFT_MARGIN || margin != 0 ? margin + 1 : 0;  // an unset right margin shows 0
  const int value = prompt_number(code == CMD_LEFT_MARGIN ? MSG_LEFT_MARGIN : MSG_RIGHT_MARGIN, shown);
  if (value < 0) return 0;
  // Stored 0-based; the right margin 1 (column 0) means none.
  const int lowest = code == CMD_LEFT_MARGIN ? 0 : 1;
  margin = static_cast<std::int16_t>(value > lowest ? std::min(value, kMaxSetting) - 1 : 0);
  return 1;
}

int tab_width_command(int) {
  const int value = prompt_number(MSG_TAB_WIDTH, settings.tab_width);
  if (value < 0) return 0;
  settings.tab_width = static_cast<std::int16_t>(value >= 1 && value <= kMaxTabWidth ? value : kDefaultTabWidth);
  cursor_to_goal();
  build_ruler();
  redraw_window();
  return 1;
}

namespace {
}  // namespace

int delete_part_command(int) {
  const std::int32_t length = choose_range(RANGE_LINES, 1, 0);
  if (length > 0) {
    delete_saved(length);
    redraw_rows(REDRAW_MARK, screen.window_top_row, settings.screen_last_row);
  }
  back_to_return_mark();
  // A list left sideways from the bar answers the bar's move (negative).
  return length > 0 ? 1 : static_cast<int>(length);
}

int update_command(int) {
  invalidate_reserved_rows();
  redraw_window();
  redraw_rows(REDRAW_FINISH, screen.window_top_row, settings.screen_last_row);  // to the end, keys waiting or not
  return 1;
}

int numbered_command(int code) {
  const bool mark = code == CMD_MARK_PLACE || code == CMD_MARK_GOTO;
  const int n = mark ? prompt_number(MSG_MARK_NUMBER, -1) : prompt_number(MSG_MACRO_NUMBER, macro_status.recording);
  if (n < (mark ? 1 : 0) || n > 9) return 0;
  // Mark n is the code n after the prompted one; macro n the code n + 1
  // after it, the first of the ten being macro 10 (the digit 0).
  run_command(mark ? code + n : code + 1 + n);
  return 1;
}

}  // namespace nib
