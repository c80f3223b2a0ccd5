/*
 * Turns host errors into DOS codes and keeps the latest in last_error, one value for the whole
 * program. dos_fail_errno translates through dos_code_for_errno and stores through dos_fail, whose
 * -1 callers can return directly; dos_succeed clears the code.
 */
#include "nib/platform/dos_errors.h"

#include <cerrno>

#include "nib/platform/dos.h"
#include "nib/platform/interrupt.h"

namespace nib {

namespace {

int last_error = DOS_OK;

struct ErrnoCode {
  int err;   // host error
  int code;  // DOS error code
};

constexpr ErrnoCode kErrnoCodes[] = {
    {EACCES, DOS_ACCESS_DENIED}, {EPERM, DOS_ACCESS_DENIED},     {EISDIR, DOS_ACCESS_DENIED},
    {EBUSY, DOS_ACCESS_DENIED},  {ETXTBSY, DOS_ACCESS_DENIED},   {ENOTEMPTY, DOS_ACCESS_DENIED},
    {ENOTDIR, DOS_PATH_NOT_FOUND}, {ENAMETOOLONG, DOS_PATH_NOT_FOUND}, {ELOOP, DOS_PATH_NOT_FOUND},
    {EROFS, DOS_WRITE_PROTECTED}, {ENOSPC, DOS_DISK_FULL},        {EDQUOT, DOS_DISK_FULL},
    {EFBIG, DOS_DISK_FULL},      {EMFILE, DOS_TOO_MANY_FILES},   {ENFILE, DOS_TOO_MANY_FILES},
    {EBADF, DOS_BAD_HANDLE},     {EEXIST, DOS_FILE_EXISTS},      {EXDEV, DOS_NOT_SAME_DEVICE},
    {EIO, DOS_GENERAL_FAILURE},
};

}  // namespace

int dos_error() { return last_error; }

int dos_fail(int code) {
  last_error = code;
  return -1;
}

void dos_succeed() { last_error = DOS_OK; }

int dos_code_for_errno(int err, int missing) {
  // ENOENT is not in the table because only the caller knows whether a file or a path was missing.
  if (err == ENOENT) return missing;
  for (const ErrnoCode& e : kErrnoCodes)
    if (e.err == err) return e.code;
  // An errno the table lacks, such as EINVAL, becomes 31.
  return DOS_GENERAL_FAILURE;
}

int dos_fail_errno(int err, int missing) {
  // Only this route raises the flag; dos_fail(DOS_GENERAL_FAILURE) leaves it alone.
  if (err == EIO) set_interrupt_flag(INTERRUPT_CRITICAL);
  return dos_fail(dos_code_for_errno(err, missing));
}

}  // namespace nib
