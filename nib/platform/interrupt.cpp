#include "nib/platform/interrupt.h"

#include <csignal>

namespace nib {

namespace {

volatile std::sig_atomic_t flag = 0;
struct sigaction previous_sigint;
bool installed = false;

extern "C" void on_sigint(int) { flag = INTERRUPT_BREAK; }

}  // namespace

std::int16_t interrupt_flag() { return static_cast<std::int16_t>(flag); }
void set_interrupt_flag(std::int16_t v) { flag = v; }
void clear_interrupt_flag() { flag = 0; }

int break_handler_install() {
  if (installed) return 1;
  struct sigaction sa = {};
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (sigaction(SIGINT, &sa, &previous_sigint) != 0) return 0;
  installed = true;
  return 1;
}

void break_handler_remove() {
  if (!installed) return;
  sigaction(SIGINT, &previous_sigint, nullptr);
  installed = false;
}

}  // namespace nib
