// The interruption poll of long operations, and the break handlers around
// it. The host layer raises the interrupt flag (Ctrl-\ and SIGINT: 1, a
// device error: 2); nothing is reported until check_interrupt runs in the
// main flow.
#include "nib/platform/interrupt.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/screen/screen_state.h"

namespace nib {

int check_interrupt() {
  poll_break();
  if (termination_signal() != 0) {
    // A signal ends the editor: the operation stops as after a break, and
    // the next key wait (get_input) runs the emergency exit outside it.
    screen.pending_key = 0;
    if (macro_status.playing) key_taps.cancel_playback();
    return 1;
  }
  const std::int16_t flag = interrupt_flag();
  if (flag == INTERRUPT_NONE) return 0;
  const int message = flag == INTERRUPT_CRITICAL ? MSG_DEVICE_ERROR : MSG_BREAK;
  clear_interrupt_flag();
  screen.pending_key = 0;
  if (screen.interrupt_reporting) return 0;
  screen.interrupt_reporting = true;
  if (macro_status.playing) key_taps.cancel_playback();  // (it updates the status line)
  if (key_taps.key_log_replaying()) key_taps.close_key_logs();
  show_error(message);
  clear_interrupt_flag();
  screen.pending_key = 0;
  screen.interrupt_reporting = false;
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
