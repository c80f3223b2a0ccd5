#include "nib/platform/interrupt.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace nib {

namespace {

volatile std::sig_atomic_t flag = 0;
struct sigaction previous_sigint;
bool installed = false;

extern "C" void on_sigint(int) { flag = INTERRUPT_BREAK; }

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t ending = 0;  // the termination signal received, 0 none
void (*termination_hook)(int) = nullptr;
bool hook_running = false;

extern "C" void on_termination(int sig) { ending = sig; }

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kTerminationSignals) sigaddset(&set, sig);
  return set;
}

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

int termination_handlers_install() {
  struct sigaction sa = {};
  sa.sa_handler = on_termination;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // a blocking call returns, so that its caller looks at the flag
  int ok = 1;
  for (int sig : kTerminationSignals) {
    if (sigaction(sig, &sa, nullptr) != 0) ok = 0;
  }
  // Past a file-size limit a write then fails (EFBIG, reported as a full
  // disk) instead of ending the program with its text unsaved.
  if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR) ok = 0;
  return ok;
}

void set_termination_hook(void (*hook)(int)) { termination_hook = hook; }

int termination_signal() { return static_cast<int>(ending); }

void check_termination() {
  if (ending == 0 || termination_hook == nullptr || hook_running) return;
  hook_running = true;
  termination_hook(static_cast<int>(ending));
}

int wait_readable(int fd, int wait_ms, int wake_fd) {
  // The signals stay blocked from the look at the flag until ppoll lets
  // them in: one arriving in between ends the wait instead of being missed.
  const sigset_t set = termination_set();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &set, &old);
  if (ending != 0) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return 0;
  }
  struct pollfd p[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  struct timespec limit = {wait_ms / 1000, (wait_ms % 1000) * 1000000L};
  const int r = ppoll(p, wake_fd < 0 ? 1 : 2, wait_ms < 0 ? nullptr : &limit, &old);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  return p[0].revents != 0 ? 1 : 2;
}

void break_handler_remove() {
  if (!installed) return;
  sigaction(SIGINT, &previous_sigint, nullptr);
  installed = false;
}

}  // namespace nib
