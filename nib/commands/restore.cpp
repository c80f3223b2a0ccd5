// Restore, which inserts the newest kept deletion again, after taking out
// a replacement that still stands at the cursor.
#include "nib/commands/restore.h"

#include "nib/base/edit_buffer.h"
#include "nib/commands/search.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

int restore_deletion() {
  const EditBuffer& b = current_buffer;
  bool replacement_out = false;
  if (commands_state.last_replacement_len != 0) {
    if (const int n = undo_replacement_check(b.cursor); n > 0) {
      text_delete(n, nullptr);
      commands_state.last_replacement_len = 0;
      replacement_out = true;
    }
  }
  if (text_state.del_sizes.count == 0) {
    if (replacement_out) redraw_cursor_line();
    return 0;
  }
  const std::int32_t n = text_state.del_sizes.sizes[static_cast<std::size_t>(--text_state.del_sizes.count)];
  text_state.del_end -= n;
  insert_or_report(text_state.del_end, n);  // the cursor stays in front of the text
  if (redraw_cursor_line() <= n) redraw_rows(REDRAW_MARK, b.cursor_row, bottom_row());
  return 1;
}

}  // namespace nib
