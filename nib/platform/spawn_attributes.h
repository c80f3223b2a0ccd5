// The spawn attributes every child of this system starts with: the signals
// the editor or the launcher catch, ignore or block start at their default
// actions and unblocked in the child, and, when asked, the child leads a
// process group of its own (so that stopping it stops what it started).
#pragma once

#include <spawn.h>

namespace nib {

class SpawnAttributes {
 public:
  explicit SpawnAttributes(bool own_group = false);
  ~SpawnAttributes();
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

}  // namespace nib
