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
  if (search_state.last_replacement_len != 0) {
    if (const int n = undo_replacement_check(b.cursor); n > 0) {
      text_delete(n, nullptr);
      search_state.last_replacement_len = 0;
      replacement_out = true;
    }
  }
  if (del_sizes.count == 0) {
    if (replacement_out) redraw_cursor_line();
    return 0;
  }
  const std::int32_t n = del_sizes.sizes[static_cast<std::size_t>(--del_sizes.count)];
  del_end -= n;
  insert_or_report(del_end, n);  // the cursor stays in front of the text
  if (redraw_cursor_line() <= n) redraw_rows(REDRAW_MARK, b.cursor_row, bottom_row());
  return 1;
}

}  // namespace nib
