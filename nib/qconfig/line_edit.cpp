/*
 * Edits a copy of the text in a loop of draw, key wait and change, scrolling sideways when the
 * text is wider than the field. The caller's string is written only on Enter, so Esc needs no
 * undo. The cursor is shown while editing and hidden on both ways out.
 */
#include "nib/qconfig/line_edit.h"

#include <algorithm>

#include "nib/platform/keycode.h"
#include "nib/qconfig/draw.h"
#include "nib/qconfig/keys.h"
#include "nib/screen/display.h"

namespace nib::qconfig {

bool line_edit(int row, int col, int width, int max, std::string* text) {
  std::string t = *text;
  int at = static_cast<int>(t.size());
  int left = 0;  // the first character shown
  for (;;) {
    if (at < left) left = at;
    // Keeps the cursor inside the field, also when it stands after the last character: with width
    // 10 and at 10, left becomes 1 and the cursor takes the last cell.
    if (at >= left + width) left = at - width + 1;
    text_at(row, col, kAttrChosen, std::string_view(t).substr(static_cast<std::size_t>(std::min(left, static_cast<int>(t.size())))), width);
    move_cursor(col + at - left, row);
    show_cursor();
    const KeyCode k = bios_wait_key();
    if (k == kEnter) {
      *text = t;
      hide_cursor();
      return true;
    }
    if (k == kEsc || k == kBreak) {  // Esc, or a Ctrl-\ break
      hide_cursor();
      return false;
    }
    if (k == kBksp) {
      if (at > 0) t.erase(static_cast<std::size_t>(--at), 1);
    } else if (k == KEYCODE_DEL) {
      if (at < static_cast<int>(t.size())) t.erase(static_cast<std::size_t>(at), 1);
    } else if (k == KEYCODE_LEFT) {
      at = std::max(0, at - 1);
    } else if (k == KEYCODE_RIGHT) {
      at = std::min(static_cast<int>(t.size()), at + 1);
    } else if (k == KEYCODE_HOME) {
      at = 0;
    } else if (k == KEYCODE_END) {
      at = static_cast<int>(t.size());
    } else if (k >= 32 && k <= 255 && static_cast<int>(t.size()) < max) {
      // A full text fails the length test above, so the key drops to the beep.
      t.insert(static_cast<std::size_t>(at++), 1, static_cast<char>(k));
    } else if (k > 0) {
      beep();
    }
  }
}

}  // namespace nib::qconfig
