// Fault injection under the DOS file calls, for tests: a chosen call fails
// as a host error would make it fail (a full disk, a refused access, a
// device error), or the disk fills up after a number of bytes, so that the
// callers' failure paths run on real host files. Nothing is armed unless a
// test arms it; the editor itself never does.
#pragma once

namespace nib {

// The DOS calls that can be made to fail.
enum class DosCall : int {
  OPEN,     // dos_open
  CREATE,   // dos_create
  READ,     // dos_read
  WRITE,    // dos_write
  COMMIT,   // dos_commit
  CLOSE,    // dos_close (the handle is closed all the same)
  DELETE,   // dos_delete
  RENAME,   // dos_rename
  LINK,     // dos_link
  REPLACE,  // dos_replace
  COPY,     // dos_copy
  COUNT,
};

// `call` succeeds `after` more times, then fails `times` times as host error
// `err` (errno: ENOSPC a full disk, EACCES a refused access, EIO a device
// error, which is also a critical error), then succeeds again.
void dos_fault(DosCall call, int after, int err, int times = 0x7FFFFFFF);

// From now on only `bytes` more bytes fit on the disk: a write that does not
// fit writes what fits and fails with a full disk (DOS_DISK_FULL), as a
// real full disk does. Negative: no limit.
void dos_fault_disk_space(long long bytes);

// Disarms everything.
void dos_faults_clear();

// For the DOS calls: 0 to go on, or the host error to fail with now.
int dos_fault_take(DosCall call);
// For dos_write: how many of `wanted` bytes fit on the disk now (all of
// them unless dos_fault_disk_space set a limit); counts them as written.
unsigned dos_fault_room(unsigned wanted);

}  // namespace nib
