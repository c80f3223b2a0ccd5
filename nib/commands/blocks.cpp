#include "nib/commands/blocks.h"

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/commands/choose_range.h"
#include "nib/screen/message.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"

namespace nib {

int yank_command(int) {
  const std::int32_t n = choose_range(RANGE_TAG, 0, 1);
  if (n > kBlockMax) {
    show_error(MSG_BLOCK_TOO_BIG);
  } else if (n > 0) {
    text_copy(n, text_state.block_text);
    commands_state.block_length = n;
  }
  back_to_return_mark();
  return n > 0 ? 1 : static_cast<int>(n);
}

int block_insert_command(int) {
  if (commands_state.block_length == 0) return 1;
  if (insert_or_report(text_state.block_text, commands_state.block_length) != 0) return 1;
  // Rows below move when the inserted text reached past the cursor's line.
  if (redraw_cursor_line() <= commands_state.block_length)
    redraw_rows(REDRAW_MARK, current_buffer.cursor_row + 1, settings.screen_last_row);
  return 1;
}

}  // namespace nib
