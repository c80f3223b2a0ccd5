// DOS error codes from host errors: the one place errno becomes dos_error().
#pragma once

namespace nib {

// Leaves `code` in dos_error(); answers -1 for the caller to pass on.
int dos_fail(int code);
// Leaves the DOS code for host error `err` in dos_error() (`missing` for
// ENOENT: file or path not found); EIO is a critical error and also sets the
// interrupt flag to 2. Answers -1.
int dos_fail_errno(int err, int missing);
void dos_succeed();  // dos_error() is 0 again
// The DOS code for a host error, without side effects.
int dos_code_for_errno(int err, int missing);

}  // namespace nib
