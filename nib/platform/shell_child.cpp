// The command interpreter as a child program.
#include "nib/platform/shell_child.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "nib/platform/dos.h"
#include "nib/platform/spawn_attributes.h"

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace nib {

namespace {

// SIGINT and SIGQUIT ignored for the life of the object, as a shell does
// while its foreground command runs.
class TerminalKeysToChild {
 public:
  TerminalKeysToChild() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~TerminalKeysToChild() {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  TerminalKeysToChild(const TerminalKeysToChild&) = delete;
  TerminalKeysToChild& operator=(const TerminalKeysToChild&) = delete;

 private:
  struct sigaction saved_int_ = {}, saved_quit_ = {};
};

bool executable_file(const std::string& path) {
  struct stat st;
  // The regular-file test is needed because a directory can pass the X_OK check too.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

int host_run_shell(const char* comspec, const char* line) {
  const char* resolved = comspec != nullptr ? dos_host_path(comspec) : nullptr;
  if (resolved == nullptr) return -1;
  const std::string shell = resolved;
  if (!executable_file(shell)) return -1;

  const bool interactive = line == nullptr || line[0] == '\0';
  // The first null ends the list: an interactive run passes the shell's path alone, while the line
  // "ls" gives the path, "-c" and "ls".
  const char* argv_c[] = {shell.c_str(), interactive ? nullptr : "-c", interactive ? nullptr : line, nullptr};

  const SpawnAttributes attr;
  // In force before the spawn, so a key pressed while the child starts does not end this process.
  // Ignored signals stay ignored across exec, so the child relies on attr to get the default
  // actions back.
  TerminalKeysToChild keys;
  pid_t pid;
  const int rc = posix_spawn(&pid, shell.c_str(), nullptr, attr.get(), const_cast<char* const*>(argv_c), environ);
  if (rc != 0) return -1;
  int status = 0;
  // A caught signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 255;
  }
  // A child that exits with 3 gives 3; one ended by SIGTERM gives 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

}  // namespace nib
