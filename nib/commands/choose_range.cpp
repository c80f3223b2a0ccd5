// The part-of-buffer chooser: the list of nine kinds of range, and the
// range each one makes from the cursor.
#include "nib/commands/choose_range.h"

#include "nib/base/edit_buffer.h"
#include "nib/commands/text_walk.h"
#include "nib/menus/menu.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/text/window.h"

namespace nib {


namespace {

// Characters from p up to the first `stop` that ends the range, counted
// with it when `include` is set; at most to the end of the text.
std::int32_t count_to(TextPos p, char stop, bool include) {
  std::int32_t n = 0;
  for (char c = at(p); c != '\0'; c = at(p)) {
    if (c == stop) return include ? n + 1 : n;
    ++n;
    step(p);
  }
  return n;
}

// "Word": the word characters at p, then other characters and the blanks
// after them, stopping before the next non-blank and before a newline.
std::int32_t word_length(TextPos p) {
  std::int32_t n = 0;
  for (; is_word_char(at(p)); step(p)) ++n;
  bool blank_passed = false;
  for (char c = at(p); c != '\0' && c != '\n'; c = at(p)) {
    if (is_blank(c)) {
      blank_passed = true;
    } else if (blank_passed || is_word_char(c)) {
      break;
    }
    ++n;
    step(p);
  }
  return n;
}

// "Paragraph": through the first two newlines in a row from p.
std::int32_t paragraph_length(TextPos p) {
  std::int32_t n = 0;
  bool after_newline = false;
  for (char c = at(p); c != '\0'; c = at(p)) {
    ++n;
    step(p);
    if (c == '\n' && after_newline) break;
    after_newline = c == '\n';
  }
  return n;
}

// "No of lines": through the count-th newline, the one under p counting.
std::int32_t lines_length(TextPos p, int count) {
  std::int32_t n = 0;
  for (char c = at(p); c != '\0' && count > 0; c = at(p)) {
    ++n;
    step(p);
    if (c == '\n') --count;
  }
  return n;
}

// The cursor onto offset x, which lies in the text.
void cursor_to(std::int32_t x) {
  TextPos p = current_buffer.cursor;
  goto_pos(p, pos_seek(p, current_buffer.cursor_offset, x));
}

// The range of `item` from the cursor, moving the cursor to its start for
// the items that start elsewhere. *from_start is set when MARK_RETURN with
// keep_end must count from the new cursor place. 0 or less: no range (the
// user has been told, or answered the prompt with nothing).
std::int32_t range_of(int item, bool* from_start) {
  EditBuffer& b = current_buffer;
  switch (item) {
    case RANGE_WORD:
      return word_length(b.cursor);
    case RANGE_END_OF_LINE:
      return count_to(b.cursor, '\n', false);
    case RANGE_LINE: {
      TextPos start = b.cursor;
      pos_line_start(start);
      goto_pos(start, 0);
      return count_to(b.cursor, '\n', true);
    }
    case RANGE_PARAGRAPH:
      return paragraph_length(b.cursor);
    case RANGE_BLOCK: {
      const std::int32_t start = clamp_offset(b.marks[MARK_BLOCK_START]);
      const std::int32_t end = clamp_offset(b.marks[MARK_BLOCK_END]);
      if (end - start <= 0) {
        show_error(MSG_BLOCK_REVERSED);
        return 0;
      }
      cursor_to(start);
      *from_start = true;
      return end - start;
    }
    case RANGE_TAG: {
      const std::int32_t tag = clamp_offset(b.marks[MARK_TAG]);
      if (tag >= b.cursor_offset) return tag - b.cursor_offset;
      const std::int32_t length = b.cursor_offset - tag;
      cursor_to(tag);
      *from_start = true;
      return length;
    }
    case RANGE_BRACE: {
      BracketFind found{};
      return find_bracket(b.cursor, '{', &found) ? found.distance : 0;
    }
    case RANGE_ALL:
      cursor_to(0);
      *from_start = true;
      return b.length;
    case RANGE_LINES: {
      const int count = prompt_number(MSG_LINE_COUNT, commands_state.line_count_default);
      if (count <= 0) return 0;
      commands_state.line_count_default = count;
      return lines_length(b.cursor, count);
    }
    default:
      return 0;
  }
}

}  // namespace

std::int32_t choose_range(int default_item, int keep_end, int as_popup) {
  EditBuffer& b = current_buffer;
  b.marks[MARK_RETURN] = b.cursor_offset;
  int chosen = 0;
  if (as_popup && menu_view.box_open) {
    place_chooser_menu();
    chosen = open_menu(MENU_PART_POPUP, default_item);
  } else {
    chosen = open_menu(MENU_DELETE_PART, default_item);
  }
  if (chosen <= 0) return chosen;

  bool from_start = false;
  const std::int32_t length = range_of(chosen - 1, &from_start);
  if (length <= 0) return length;
  if (keep_end) {
    if (from_start) b.marks[MARK_RETURN] = b.cursor_offset;
    b.marks[MARK_RETURN] += length;
  }
  return length;
}

void back_to_return_mark() {
  const std::int32_t back = current_buffer.marks[MARK_RETURN];
  if (current_buffer.cursor_offset != back) goto_offset(back);
}

}  // namespace nib
