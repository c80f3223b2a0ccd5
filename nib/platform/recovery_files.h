// Recovery files: where an editor that a signal ends (SIGTERM, SIGHUP,
// SIGQUIT) leaves the unsaved text of each modified buffer, and how the next
// start finds them. They live on the host side of the layer: their names
// are no DOS names.
//
// Name: the host name of the buffer's file with ".nib-recover" added, beside
// it ("a.c" -> "a.c.nib-recover"); when that is taken ".nib-recover.2" up to
// ".nib-recover.99". Nothing else the editor writes ends so. A file is
// created exclusively (O_EXCL, mode 0600), so it never replaces anything:
// not the file itself, not an older recovery file, not a link planted there.
// A buffer without a file name, or one whose directory takes no new file,
// gets its recovery file in the working directory, else in $HOME.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nib {

constexpr char kRecoverySuffix[] = ".nib-recover";

// Creates a new recovery file for the buffer whose file is the DOS path
// `dos_name` ("" when it has none; `unnamed` is the name to use then, e.g.
// "nib-buffer2"). The open descriptor, with the host path in *path; -1 when
// no place took one (errno says why). Tells no one.
int recovery_create(const char* dos_name, const char* unnamed, std::string* path);

// Writes all n bytes to fd. 1, or 0 when the host refused.
int recovery_write(int fd, const void* bytes, std::size_t n);

// Puts the file on the disk and closes it. 1, or 0 when that failed.
int recovery_finish(int fd);

// The recovery files in the host directories `dirs`, the working directory
// and $HOME, as host paths, sorted, each once.
std::vector<std::string> recovery_files_in(const std::vector<std::string>& dirs);

}  // namespace nib
