/*
 * Runs a child program and waits for it while ending signals are only recorded. Once
 * host_catch_ending_signals has run, such a signal interrupts the wait in host_run, which forwards
 * it and waits on. The caller can then read host_ending_signal and finish through
 * host_end_by_signal.
 */
#include "nib/platform/launcher_host.h"

#include "nib/platform/interrupt.h"
#include "nib/platform/spawn_attributes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace nib {

const char* host_program_dir() {
  static char dir[4096];
  // readlink writes no terminator, so one byte is held back for it.
  const ssize_t n = readlink("/proc/self/exe", dir, sizeof dir - 1);
  if (n <= 0) return nullptr;
  dir[n] = '\0';
  char* slash = std::strrchr(dir, '/');
  if (slash == nullptr) return nullptr;
  *slash = '\0';
  return dir;
}

void host_say(const char* text) { std::fputs(text, stderr); }

void host_ignore_terminal_signals() {
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
}

void host_catch_ending_signals() { termination_handlers_install(); }

int host_ending_signal() { return termination_signal(); }

void host_end_by_signal(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  // While blocked, the signal would stay pending and raise would return.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void host_unset_env(const char* name) { unsetenv(name); }

int host_run(const char* path, const char* const* argv, const char* extra_env) {
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  std::string extra;
  if (extra_env != nullptr) {
    extra = extra_env;
    // env holds bare pointers, so extra has to outlive the spawn.
    env.push_back(extra.data());
  }
  env.push_back(nullptr);

  // The child gets the terminal's signals back with their default actions.
  const SpawnAttributes attr;
  pid_t pid = 0;
  const int err = posix_spawn(&pid, path, nullptr, attr.get(), const_cast<char* const*>(argv), env.data());
  if (err != 0) return -1;
  int status = 0;
  int passed_on = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // The ending handlers are installed without SA_RESTART, so their signal surfaces here as
    // EINTR.
    if (errno != EINTR) return -1;
    // The program decides how to end (the editor keeps its unsaved text).
    const int sig = termination_signal();
    // An EINTR from another signal must not send the same one twice.
    if (sig != 0 && sig != passed_on) {
      kill(pid, sig);
      passed_on = sig;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 255;
}

}  // namespace nib
