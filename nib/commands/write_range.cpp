// File Write: part of the buffer, chosen by the user, to a file of its own.
#include "nib/commands/write_range.h"

#include "nib/base/edit_buffer.h"
#include "nib/commands/choose_range.h"
#include "nib/files/file_io.h"
#include "nib/platform/dos.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/text/window.h"

namespace nib {

// Writes the chosen range from the cursor on, chunk by chunk, to a new file. A length of 0 or less
// from choose_range is returned as it is, before a file is begun; each way out first calls
// back_to_return_mark.
std::int32_t write_range(const char* name) {
  const std::int32_t length = choose_range(RANGE_TAG, 0, 1);  // the pop-up beside an open pull-down
  if (length <= 0) {
    back_to_return_mark();
    return length;
  }
  NewFile out;
  const int handle = new_file_begin(name, &out);
  if (handle < 0) {
    back_to_return_mark();
    show_error(MSG_CANNOT_CREATE);
    return 0;
  }
  const EditBuffer& b = current_buffer;
  std::int32_t left = length;
  for (TextPos p = b.cursor; left > 0 && *p.ptr != '\0';) {
    // With 30 characters left in the chunk and 50 to write, this pass writes 30 and the next at
    // most 20.
    const std::int32_t in_chunk = static_cast<std::int32_t>(p.chunk->text + p.chunk->length - p.ptr);
    const std::int32_t piece = in_chunk < left ? in_chunk : left;
    if (!write_text(handle, p.ptr, piece)) {
      new_file_finish(&out, false);
      back_to_return_mark();
      return 0;
    }
    left -= piece;
    if (check_interrupt()) break;
    if (p.chunk->next == nullptr) break;
    p = TextPos{p.chunk->next, p.chunk->next->text};
  }
  int ok = write_eof(handle);
  // new_file_finish comes first in the test so that it runs even when write_eof failed; the
  // message is for its own failure only.
  if (!new_file_finish(&out, ok != 0) && ok) {
    show_error(MSG_WRITE_ERROR);
    ok = 0;
  }
  back_to_return_mark();
  return ok;
}

}  // namespace nib
