// Writing text at the logical cursor, plain or with the highlighting of the
// menu bar and the status line.
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/reserved_rows.h"

namespace nib {
namespace {

constexpr unsigned char kMarkOpen = 0xAE;   // «: starts a highlighted stretch of the status line
constexpr unsigned char kMarkClose = 0xAF;  // »: ends it
constexpr int kMonoUnderline = 0x01;

// The character classes of the C locale.
bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool is_letter(unsigned char c) { return is_upper(c) || (c >= 'a' && c <= 'z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The attribute of highlighted bar characters: the box colour, with its
// nibbles swapped (and no blinking) when its background is not the bar's.
int bar_highlight(int bar) {
  int box = colour(COL_MENUBOX);
  if ((box & 0xF0) != (bar & 0xF0)) box = ((box << 4 | box >> 4) & 0xFF) & ~0x80;
  return box;
}

}  // namespace

int draw_text(const char* s) {
  int n = 0;
  for (; s[n] != '\0'; ++n) put_char(static_cast<unsigned char>(s[n]));
  return n;
}

namespace {

// The bar and status highlighting; `status` chooses the status line's rule.
int draw_marked(const char* s, bool status) {
  const int base = display.attribute;
  const int status_mark = display.monochrome ? kMonoUnderline : colour(COL_MENUBOX);
  const int bar_mark = bar_highlight(base);

  bool plain = true;  // outside « »
  int n = 0;
  for (; s[n] != '\0'; ++n) {
    unsigned char c = static_cast<unsigned char>(s[n]);
    if (c == kMarkOpen || c == kMarkClose) {
      plain = !plain;
      c = ' ';
    }
    int attribute = base;
    if (status) {
      if (!(plain && is_digit(c))) attribute = status_mark;
    } else if (is_upper(c) || !(is_letter(c) || c == ' ')) {
      attribute = bar_mark;
    }
    set_attribute(attribute);
    put_char(c);
    set_attribute(base);
  }
  return n;
}

}  // namespace

int draw_highlighted(const char* s) {
  const int base = display.attribute;
  const auto attribute_of = [](int slot) { return colour(slot) == 0 ? 7 : colour(slot); };
  const bool status = base == attribute_of(COL_STATUS);
  if (!status && base != attribute_of(COL_MENUBAR)) return draw_text(s);
  return draw_marked(s, status);
}

int draw_hot_letters(const char* s) { return draw_marked(s, false); }

}  // namespace nib
