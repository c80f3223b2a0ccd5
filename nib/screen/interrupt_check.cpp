// The interruption poll of long operations, and the break handlers around
// it. The host layer raises the interrupt flag (Ctrl-\ and SIGINT: 1, a
// device error: 2); nothing is reported until check_interrupt runs in the
// main flow.
#include "nib/platform/interrupt.h"
#include "nib/screen/display.h"
#include "nib/screen/input_hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"

namespace nib {

namespace {

constexpr int MSG_INTERRUPTED = 39;     // "Command interrupted"
constexpr int MSG_HARDWARE_ERROR = 86;  // "Hardware error on device"

bool reporting = false;  // a report is on the screen: an interrupt during it is dropped

}  // namespace

int check_interrupt() {
  poll_break();
  const std::int16_t flag = interrupt_flag();
  if (flag == INTERRUPT_NONE) return 0;
  const int message = flag == INTERRUPT_CRITICAL ? MSG_HARDWARE_ERROR : MSG_INTERRUPTED;
  clear_interrupt_flag();
  pending_key = 0;
  if (reporting) return 0;
  reporting = true;
  if (input_hooks.macro_playing != nullptr && input_hooks.macro_playing()) {
    input_hooks.macro_cancel();
    update_status();
  }
  if (input_hooks.log_replaying != nullptr && input_hooks.log_replaying()) input_hooks.log_close();
  show_error(message);
  clear_interrupt_flag();
  pending_key = 0;
  reporting = false;
  return 1;
}

void install_handlers() {
  break_handler_install();
  mouse_open();
}

void remove_handlers() {
  break_handler_remove();
  mouse_close();
}

}  // namespace nib
