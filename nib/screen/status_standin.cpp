// STAND-IN until the reserved rows are built: the status line draws nothing;
// clearing the window is only noted for the tests of the buffers.
#include "nib/files/standin_log.h"
#include "nib/screen/status_line.h"

namespace nib {
void update_status() {}
void clear_text_window() { standin_note_here("clear"); }
}  // namespace nib
