/*
 * Writes text cell by cell through the display driver, and blanks rows by padding an empty text to
 * full width.
 */
#include "nib/qconfig/draw.h"

#include "nib/screen/display.h"

namespace nib::qconfig {

void text_at(int row, int col, int attr, std::string_view text, int width) {
  move_cursor(col, row);
  set_attribute(attr);
  const int n = width > 0 ? width : static_cast<int>(text.size());
  // Stops at the right edge, so longer text is cut, not wrapped.
  for (int i = 0; i < n && col + i < kScreenCols; ++i) {
    // Through unsigned char, so a code above 127 stays positive.
    int c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : ' ';
    // put_char moves the cursor for these instead of drawing them.
    if (c == 8 || c == 10 || c == 13 || c == 0) c = '.';
    put_char(c);
  }
}

void clear_rows(int first, int last) {
  for (int r = first; r <= last; ++r) text_at(r, 0, kAttrNormal, "", kScreenCols);
}

}  // namespace nib::qconfig
