// Case, tab and space conversion, shifting lines, right-justifying a
// comment, and the range commands that run them (see formatting.h).
#include "nib/commands/formatting.h"

#include <algorithm>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/commands/choose_range.h"
#include "nib/commands/quiet_edit.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/text/char_class.h"
#include "nib/text/editing.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

namespace {

constexpr int kCommentColumn = 78;  // where a comment ends with no right margin set

// The text column after character c at column col.
std::int32_t column_after(char c, std::int32_t col, int width) {
  if (c == '\n') return 0;
  if (c == '\t') return (col / width + 1) * width;
  return col + 1;
}

// Runs `op` on the range chosen from `item`, then goes back to MARK_RETURN
// with the window redrawn. 1, or the chooser's answer when it gave no range.
int on_chosen_range(int item, int keep_end, void (*op)(std::int32_t, bool), bool flag) {
  const std::int32_t n = choose_range(item, keep_end, 1);
  if (n > 0) op(n, flag);
  back_to_return_mark();
  if (n <= 0) return static_cast<int>(n);
  redraw_rows(REDRAW_MARK, top_row(), bottom_row());
  return 1;
}

}  // namespace

void trim_blanks_before() {
  std::int32_t n = 0;
  while (text_col() > 0) {
    TextPos p = current_buffer.cursor;
    pos_step(p, -1);
    if (!is_blank(*p.ptr)) break;  // never the newline: the cursor is not at the line start
    cursor_left();
    ++n;
  }
  if (n == 0) return;
  text_delete(n, nullptr);
  redraw_cursor_line();
}

void shift_lines(bool right, std::int32_t n) {
  EditBuffer& b = current_buffer;
  if (n <= 0 || b.length == 0) return;
  std::int32_t end = b.cursor_offset + n;
  line_start();
  const std::int32_t home = b.cursor_offset;
  TextPos p = b.cursor;
  std::int32_t x = home;
  while (x < end) {
    if (check_interrupt()) break;
    if (right) {
      if (!replace_at(&p, x, 0, "\t", 1)) {
        show_error(MSG_NO_ROOM);
        break;
      }
      ++x;
      ++end;
    } else if (*p.ptr == '\t') {
      replace_at(&p, x, 1, "", 0);
      --end;
    }
    if (at_text_end(p)) break;
    const std::int32_t passed = pos_rest_of_line(p);  // onto the newline, or the end of the text
    x += passed - 1;
    if (at_text_end(p)) break;  // the last line has no newline
    advance(p);
    ++x;
  }
  quiet_return(home);
}

void convert_tabs(std::int32_t n, bool to_tabs) {
  EditBuffer& b = current_buffer;
  const char looked = to_tabs ? ' ' : '\t';
  const int width = tab_width();
  const std::int32_t home = b.cursor_offset;
  TextPos p = b.cursor;
  std::int32_t x = home;
  std::int32_t col = text_col();
  bool open = false;
  TextPos run_at{};            // the open run's first character
  std::int32_t run_start = 0;  // its offset
  std::int32_t run_col = 0;    // and its 1-based column
  std::string blanks;
  // The replacements within p's chunk go in together when the walk leaves
  // it; a run that began in an earlier chunk is replaced on its own.
  ChunkBatch batch;
  batch_begin(batch, p, x);
  bool stopped = false;
  for (; n > 0; --n) {
    if (!open) {
      // Up to the next looked-for blank, tab or newline in this chunk, one
      // column each.
      const char* q = p.ptr;
      const char* stop = q + std::min<std::int32_t>(n, p.chunk->length - static_cast<std::int32_t>(q - p.chunk->text));
      while (q < stop && *q != looked && *q != '\t' && *q != '\n') ++q;
      const auto skipped = static_cast<std::int32_t>(q - p.ptr);
      col += skipped;
      x += skipped;
      n -= skipped;
      p.ptr = const_cast<char*>(q);
      if (*p.ptr == '\0' && p.chunk->next != nullptr) {
        if (!batch_make(batch, &p)) break;
        batch_begin(batch, p, x);
      }
      if (n == 0) break;
    }
    const char c = *p.ptr;
    if (c == '\0') break;
    if (c == looked) {
      if (!open) {
        open = true;
        run_at = p;
        run_start = x;
        run_col = col + 1;
      }
    } else if (open) {
      open = false;
      const std::int32_t end_col = col + 1;
      // With tabs wanted, a run that stays between two tab stops stays.
      if (!to_tabs || run_col / width != end_col / width) {
        blanks.clear();
        append_blanks(blanks, run_col - 1, end_col - run_col, to_tabs);
        const auto size = static_cast<std::int32_t>(blanks.size());
        if (run_at.chunk == batch.start.chunk && run_start >= batch.start_x) {
          batch_replace(batch, run_at.ptr, p.ptr, run_start, blanks.data(), size);
        } else {
          if (!batch_make(batch, &p)) break;
          TextPos at = p;
          pos_step(at, -(x - run_start));
          if (!replace_at(&at, run_start, x - run_start, blanks.data(), size)) {
            stopped = true;
            break;
          }
          p = at;  // again on the character that ended the run
          batch_begin(batch, p, run_start + size);
        }
        x = run_start + size;
      }
    }
    col = column_after(c, col, width);
    ++p.ptr;
    ++x;
    if (*p.ptr == '\0' && p.chunk->next != nullptr) {
      if (!batch_make(batch, &p)) break;
      batch_begin(batch, p, x);
    }
    if (c == '\n' && check_interrupt()) break;
  }
  if (stopped || !batch_make(batch, &p)) show_error(MSG_NO_ROOM);
  quiet_return(home);
}

void convert_case(std::int32_t n, bool upper) {
  if (n <= 0) return;
  EditBuffer& b = current_buffer;
  b.modified = 1;
  // Letters only: the chunks' lengths and newline counts stay as they are.
  TextPos p = b.cursor;
  for (; n > 0 && *p.ptr != '\0'; --n) {
    char& c = *p.ptr;
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool newline = c == '\n';
    advance(p);
    if (newline && check_interrupt()) break;
  }
}

int justify_comment() {
  EditBuffer& b = current_buffer;
  const int margin = settings.right_margin != 0 ? settings.right_margin : kCommentColumn;
  line_end();
  trim_blanks_before();
  // The line up to its end, to look for the last opener in.
  TextPos p = b.cursor;
  const std::int32_t length = pos_line_start(p);
  std::string line;
  for (std::int32_t i = 0; i < length; ++i, advance(p)) line += *p.ptr;
  std::int32_t opener = length - 2;
  while (opener >= 0 && !(line[opener] == '/' && (line[opener + 1] == '*' || line[opener + 1] == '/'))) --opener;
  if (opener < 0) return 1;
  const bool block = line[opener + 1] == '*';
  // Closed when a "*/" ends the line after the opener's own two characters.
  const bool closed = length - 2 >= opener + 2 && line[length - 2] == '*' && line[length - 1] == '/';
  for (std::int32_t i = length - opener; i > 0 && cursor_left(); --i) {
  }
  trim_blanks_before();
  const std::int32_t at = b.cursor_offset;
  line_end();
  std::int32_t end_col = text_col();
  if (block && !closed) {
    insert_or_report(" */", 3);
    redraw_cursor_line();
    end_col += 3;
  }
  goto_offset(at);
  if (margin - end_col > 0) insert_blanks(margin - end_col, true);
  line_end();
  return 1;
}

int lower_command() {
  return on_chosen_range(RANGE_WORD, 1, convert_case, false);
}

int upper_command() {
  return on_chosen_range(RANGE_WORD, 1, convert_case, true);
}

int indent_command() {
  return on_chosen_range(RANGE_BRACE, 0, [](std::int32_t n, bool right) { shift_lines(right, n); }, true);
}

int outdent_command() {
  return on_chosen_range(RANGE_BRACE, 0, [](std::int32_t n, bool right) { shift_lines(right, n); }, false);
}

int format_command() {
  if (settings.left_margin >= std::min<int>(settings.right_margin, kMaxFormatMargin)) {
    show_error(MSG_NO_MARGINS);
    return 0;
  }
  return on_chosen_range(RANGE_PARAGRAPH, 1, [](std::int32_t n, bool) { reformat_range(n); }, false);
}

int tabs_to_spaces_command() {
  return on_chosen_range(RANGE_LINE, 0, convert_tabs, false);
}

int spaces_to_tabs_command() {
  return on_chosen_range(RANGE_LINE, 0, convert_tabs, true);
}

}  // namespace nib
