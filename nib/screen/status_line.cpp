// The status line and clearing the text window.
#include "nib/screen/status_line.h"

#include <cstdio>

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"

namespace nib {
namespace {

// Offset, line, column, macro indicator, mode, auto-indent, then the file
// name between the « » markers (padded to 40 on the left), then the
// buffer's digit: 80 characters.
constexpr char kStatusFormat[] = "%6ld:%4ld:%3d %c %-8.8s %-10.10s\xAE%40.40s\xAF%c";

// ' ', the digit of the macro being recorded, or 'P' during playback.
char macro_indicator() {
  if (macro_status.playing) return message_text(MSG_PLAYBACK)[0];
  if (macro_status.recording >= 0 && macro_status.recording <= 9) return static_cast<char>('0' + macro_status.recording);
  return ' ';
}

void compose_status() {
  const EditBuffer& b = current_buffer;
  const long line = static_cast<long>(b.cursor_row) - screen.window_top_row + b.top_line + 1;
  const int column = b.cursor_col + b.left_col + 1;
  // A name the buffer cannot save to (an unwritable place, a load cut short) is no file.
  const char* name = b.has_file && b.file_name[0] != '\0' ? b.file_name : message_text(MSG_NO_FILE);
  // Numbers wider than their fields push the line past 80 characters; the
  // line kind keeps the first 80.
  char text[2 * kLineChars];
  std::snprintf(text, sizeof text, kStatusFormat, static_cast<long>(b.cursor_offset), line, column,
                macro_indicator(), message_text(settings.overtype ? MSG_OVERTYPE : MSG_INSERT),
                settings.autoindent ? message_text(MSG_AUTOINDENT) : "", name, '1' + current_index);
  set_line_text(LINE_STATUS, text);
}

}  // namespace

void update_status() {
  if (screen.pending_key != 0) return;
  compose_status();
  touch_line(LINE_STATUS);
  redraw_lines();
}

void draw_status_now() {
  const int row = settings.line_rows[LINE_STATUS];
  if (!screen.status_enabled || row == kNoRow) return;
  move_cursor(0, row);
  set_attribute(colour(COL_STATUS));
  if (draw_highlighted(line_text[LINE_STATUS].data()) <= settings.screen_last_col) clear_to_eol();
  place_edit_cursor();
  set_attribute(colour(COL_TEXT));
}

void clear_text_window() {
  set_attribute(colour(COL_TEXT));
  clear_window();
}

}  // namespace nib
