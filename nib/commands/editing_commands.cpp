// The editing commands: see editing_commands.h.
#include "nib/commands/editing_commands.h"

#include <array>

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/screen/display.h"
#include "nib/screen/line_input.h"
#include "nib/screen/status_line.h"
#include "nib/text/editing.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

namespace {

// Insert (0) or overtype (1) mode; the status line shows it.
int set_overtype(int on) {
  settings.overtype = static_cast<std::int16_t>(on);
  update_status();
  return 1;
}

}  // namespace

int newline_command() {
  EditBuffer& b = current_buffer;
  if (*b.cursor.ptr == '\0') insert_newline_here('\n');
  if (settings.overtype == 0) insert_newline_here('\n');
  // With no line to go to, the line the cursor is on must not get the
  // indentation of the one above.
  if (!enter_next_line()) return 1;
  if (settings.autoindent == 0) return 1;
  // The leading blanks of the line above, read without moving the cursor
  // (which may stand on the text's end, where moving down cannot return).
  TextPos p = b.cursor;
  pos_step(p, -1);
  pos_line_start(p);
  std::array<char, kScreenCols> indent{};
  std::int32_t n = 0;
  for (; n <= right_col() && n < kScreenCols && (*p.ptr == ' ' || *p.ptr == '\t'); ++n) {
    indent[static_cast<std::size_t>(n)] = *p.ptr;
    pos_step(p, 1);
  }
  if (n == 0) return 1;
  text_insert(n, indent.data());  // a shortage of memory only loses indentation: not reported
  redraw_cursor_line();
  word_right();  // over the blanks to the first non-blank, or the line end
  return 1;
}

int tab_command() {
  if (!over_text()) {
    insert_wrapped('\t');
    return 1;
  }
  // To the next tab stop along the text, at least one step.
  do {
    if (!cursor_right()) break;
  } while (text_col() % tab_width() != 0);
  return 1;
}

int open_line_command() {
  insert_newline_here('\n');
  return 1;
}

int insert_mode_command() { return set_overtype(0); }
int overtype_mode_command() { return set_overtype(1); }
int toggle_mode_command() { return set_overtype(settings.overtype == 0 ? 1 : 0); }

int auto_indent_command() {
  settings.autoindent = static_cast<std::int16_t>(settings.autoindent == 0 ? 1 : 0);
  update_status();
  return 1;
}

int backspace_command() {
  if (!left_wrap()) return 0;
  if (settings.overtype == 0) delete_char();
  return 1;
}

int delete_eol_command() { return delete_lines(0); }

int delete_line_command() {
  line_start();
  return delete_lines(0);
}

int goto_line_command() {
  const int n = prompt_number(MSG_LINE_NUMBER, -1);
  if (n < 0) return 0;
  goto_line(n - 1);
  return 1;
}

}  // namespace nib
