/*
 * Fills the attribute object for posix_spawn so that a child does not inherit the parent's ignored
 * signals or signal mask.
 */
#include "nib/platform/spawn_attributes.h"

#include <signal.h>

#include <initializer_list>

namespace nib {

SpawnAttributes::SpawnAttributes(bool own_group) {
  posix_spawnattr_init(&attr_);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGHUP, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGXFSZ})
    sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr_, &defaults);
  posix_spawnattr_setsigmask(&attr_, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (own_group) {
    // Group 0 makes the child's own process id its group id.
    posix_spawnattr_setpgroup(&attr_, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  // The values set above take effect only when their flags are set.
  posix_spawnattr_setflags(&attr_, flags);
}

SpawnAttributes::~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }

}  // namespace nib
