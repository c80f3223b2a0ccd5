// Refilling a range between the margins (see formatting.h): one output line
// at a time, from the characters the range still holds.
#include <algorithm>
#include <array>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/commands/formatting.h"
#include "nib/commands/quiet_edit.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

namespace {

// One output line: at most kMaxFormatMargin characters, then a newline and
// the blank line of a paragraph end.
constexpr std::size_t kFormatLineBytes = 256;
static_assert(kMaxFormatMargin + 2 <= static_cast<int>(kFormatLineBytes));

// What the characters read so far were.
enum ReadState : int {
  READ_TEXT = 0,       // a character of a word or punctuation
  READ_BLANK = 1,      // a blank, or the start of a line after the first
  READ_NEWLINE = 2,    // a newline, turned into a blank
  READ_PARAGRAPH = 3,  // a second newline in a row: the paragraph ends
};

// Where the line may be cut.
enum BreakKind : int { BREAK_NONE, BREAK_BLANK, BREAK_PUNCTUATION };

bool letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool breaks_after(char c) {
  return c == ',' || c == '.' || c == ':' || c == ';' || c == '!' || c == '?' || c == '-';
}

// The character before the cursor on its line is a letter or a digit.
bool word_before_cursor() {
  if (text_col() == 0) return false;
  TextPos p = current_buffer.cursor;
  pos_step(p, -1);
  return letter_or_digit(*p.ptr);
}

struct FormatLine {
  std::array<char, kFormatLineBytes> text;
  std::size_t length;
  void put(char c) { text[length++] = c; }
};

}  // namespace

void reformat_range(std::int32_t n) {
  EditBuffer& b = current_buffer;
  const int right = std::min<int>(settings.right_margin, kMaxFormatMargin);
  const int left = settings.left_margin;
  const int width = tab_width();
  if (left >= right) return;  // no column to refill into (format_command says so)
  if (letter_or_digit(*b.cursor.ptr)) {
    while (word_before_cursor()) cursor_left();
  }
  const std::int32_t home = b.cursor_offset;
  TextPos p = b.cursor;  // where the next line's characters start
  std::int32_t x = home;
  FormatLine line{};
  int state = READ_TEXT;
  std::int32_t column = text_col();
  std::size_t margin = 0;  // the left margin's blanks that start the line
  bool first = true;       // the line the cursor started in
  bool kept = false;       // the last line ended a paragraph, whose newline stayed
  while (n > 0) {
    if (check_interrupt()) break;
    // That newline was counted when it ended the paragraph; this line reads
    // it again, and counting it twice would end a range of many paragraphs
    // short of its end.
    if (kept) ++n;
    std::int32_t consumed = 0;
    int cut = BREAK_NONE;
    std::size_t cut_length = 0;
    std::int32_t cut_consumed = 0;
    TextPos r = p;
    while (n > 0 && column < right) {
      const char c = *r.ptr;
      if (c == '\0') {
        n = 0;
        cut = BREAK_NONE;
        break;
      }
      if (c == '\n' && state == READ_NEWLINE) {
        state = READ_PARAGRAPH;  // the newline stays in the text, after the blank line put in
        --n;
        cut = BREAK_NONE;
        break;
      }
      const bool blank = c == ' ' || c == '\t' || c == '\n';
      if (blank && state == READ_TEXT) {
        cut = BREAK_BLANK;
        cut_length = line.length;
        cut_consumed = consumed;
        line.put(' ');
        ++column;
      } else if (!blank) {
        if (breaks_after(c)) {
          cut = BREAK_PUNCTUATION;
          cut_length = line.length;
          cut_consumed = consumed;
        }
        line.put(c);
        ++column;
      }
      // Further blanks are dropped and keep the state: a line of blanks
      // after a newline still ends the paragraph.
      if (c == '\n') {
        state = READ_NEWLINE;
      } else if (!blank) {
        state = READ_TEXT;
      } else if (state == READ_TEXT) {
        state = READ_BLANK;
      }
      ++consumed;
      advance(r);
      --n;
    }
    // The line ends at its last break; what follows is read again.
    std::int32_t taken = consumed;
    if (cut == BREAK_PUNCTUATION) {
      line.length = cut_length + 1;
      taken = cut_consumed + 1;
    } else if (cut == BREAK_BLANK) {
      line.length = cut_length;
      taken = cut_consumed;
    }
    n += consumed - taken;
    if (state == READ_PARAGRAPH && line.length == margin && !first) {
      // A further empty line of a paragraph end: the newline that ends it
      // stays in the text, and it is all this line holds (as one newline
      // when the range goes on past it, for the next line drops it again).
      line.length = 0;
      if (n > 0) line.put('\n');
    } else if (n == 0 && line.length == margin &&
               (state == READ_NEWLINE || *r.ptr == '\0' || *r.ptr == '\n')) {
      // The range ended in the blanks and the newline at the end of a line
      // (the last line has its newline already): a margin here would only
      // be trailing blanks, or indent the line after the range.
      line.length = 0;
    } else {
      if (n > 0) line.put('\n');
      if (state == READ_PARAGRAPH) line.put('\n');
    }
    if (!replace_at(&p, x, taken, line.text.data(), static_cast<std::int32_t>(line.length))) {
      show_error(MSG_PART_LINE_LOST);
      break;
    }
    x += static_cast<std::int32_t>(line.length);
    // The next line starts at the left margin, its leading blanks dropped.
    line.length = 0;
    for (int i = 0; i < left / width; ++i) line.put('\t');
    for (int i = 0; i < left % width; ++i) line.put(' ');
    margin = line.length;
    column = left;
    kept = state == READ_PARAGRAPH;
    state = READ_BLANK;
    first = false;
  }
  quiet_return(home);
}

}  // namespace nib
