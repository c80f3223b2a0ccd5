// The hooks' defaults: what the stand-ins of the parts above do.
#include "nib/screen/hooks.h"

#include "nib/base/message_table.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"

namespace nib {

namespace {

int command_not_implemented(int) { return show_error(MSG_NOT_IMPLEMENTED); }

int wait_for_a_key(int) {
  wait_key();
  return 1;
}

// Answering 0 makes get_input's window_to_draw false, so draw_rows is not called from there while
// the default is in place.
int no_rows_pending() { return 0; }
void no_rows() {}
void no_cell(std::int32_t, std::int32_t) {}

constexpr WindowHooks kNoWindow{no_rows_pending, no_rows, no_cell};

}  // namespace

int (*run_command)(int code) = command_not_implemented;
int (*show_help)(int topic) = wait_for_a_key;
WindowHooks window_hooks = kNoWindow;

void reset_hooks() {
  run_command = command_not_implemented;
  show_help = wait_for_a_key;
  // Replaces all three members at once, so none installed earlier stays behind.
  window_hooks = kNoWindow;
}

}  // namespace nib
