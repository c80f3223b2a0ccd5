// The DOS namespace over the host file system: mounts, the current
// directory of each drive, the resolution of DOS paths to host paths and
// back, and the host spellings remembered per DOS name. Used by the DOS file
// services; nothing outside nib/platform calls it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nib/platform/dos_names.h"

namespace nib {

struct DosMount {
  char drive;                      // 'A' to 'Z'
  std::vector<std::string> parts;  // DOS directory below the drive's root, upper case
  std::string host;                // host directory, absolute, without a trailing '/'
};

struct DosPath {
  char drive;                      // 'A' to 'Z'
  std::vector<std::string> parts;  // components from the root, "." and ".." applied, as typed
};

struct DosResolved {
  std::string host;                // host path of the last component (where it would be made, when missing)
  std::string host_dir;            // host directory holding the last component
  std::vector<std::string> dos;    // DOS names from the root of the components that exist
  std::string last;                // the last component as the caller spelt it ("" for a root)
  bool exists;                     // the last component exists
  bool is_dir;                     // it is a directory
};

// Mount table and drive state, built by dos_init (or on first use).
void ns_ensure_init();
int ns_init();  // 1, or 0 when NIB_MOUNTS had an unusable entry
const std::vector<DosMount>& ns_mounts();
// The installed data directory C:\KESTRUM\ mounts, for the program at `exe`:
// <exe dir>/../share/nib when it exists (an installed copy), else the
// directory above the program's (a build tree: build/bin/..).
std::string ns_data_dir_for(const std::string& exe);

// A DOS path made absolute against the drive's current directory. 1, or 0
// (DOS_PATH_NOT_FOUND, DOS_INVALID_DRIVE) for an empty or unusable path.
int ns_parse(const char* path, DosPath* out);
// Finds the host entry of a DOS path. 1 when the directory holding the last
// component exists (out->exists tells about the last); 0 with the DOS error
// left (DOS_PATH_NOT_FOUND, DOS_INVALID_DRIVE, or a host error).
int ns_resolve(const DosPath& path, DosResolved* out);
// The mount holding a DOS path (the longest DOS directory), or the host
// path `host` (the longest host directory); null when none does.
const DosMount* ns_mount_for_dos(const DosPath& path);
const DosMount* ns_mount_for_host(const std::string& host);
// The entry of host directory `host_dir` (listed in `entries`) that the
// component `name` names: the entry whose host spelling the layer remembers
// for that DOS name, else as dos_find_entry finds it. Null when none.
const DosDirEntry* ns_find_entry(const std::vector<DosDirEntry>& entries, const std::string& host_dir,
                                 const std::string& name);
// The entries of a host directory with their DOS names; 1, or 0 with errno.
int ns_list(const std::string& host_dir, std::vector<DosDirEntry>* out);
// One entry of host directory `host_dir` with its DOS name and kind as
// ns_list gives them, found without naming every entry: by host name `name`
// (exactly, else, when `ignore_case`, the first in host order equal ignoring
// case), or as ns_find_entry finds the name. 1 found, 0 none, -1 the
// directory cannot be read (errno set).
int ns_entry_by_host(const std::string& host_dir, const std::string& name, bool ignore_case, DosDirEntry* out);
int ns_entry_by_dos(const std::string& host_dir, const std::string& name, DosDirEntry* out);
// A host path (absolute) as a DOS path "C:\USR\BIN" through the mounts (the
// longest host directory that holds it); components that do not exist are
// upper-cased as they are. Empty when no mount holds it.
std::string ns_dos_from_host(const std::string& host);

// The host name to give a new entry `dos_name` asked for in `host_dir`: the
// spelling remembered for that DOS name there when that name is free, else
// `asked` itself.
std::string ns_new_name(const std::string& host_dir, const std::string& asked);
// The host spelling remembered for `dos_name` (upper case) in `host_dir`, or "".
std::string ns_remembered(const std::string& host_dir, const std::string& dos_name);
// Remembers that `dos_name` in `host_dir` is spelt `host_name` on the host.
void ns_remember(const std::string& host_dir, const std::string& dos_name, const std::string& host_name);

// The directory and read-only attributes of host entry `host` whose
// status is `st` (read-only: the program may not write it, or it has no
// write bit at all, which holds for root too).
std::uint8_t ns_attributes(const std::string& host, const struct stat& st);

// The DOS environment built again from the host's (dos_env.cpp).
void dos_env_rebuild();

// `dir` + "/" + `name` (no doubled '/' at the root).
std::string ns_join_host(const std::string& dir, const std::string& name);

// Current directories, kept as host directories and named in DOS names when
// asked (an alias can change as a directory's entries change). C: is the
// host working directory; the others are set by ns_set_cwd ("" = the root).
std::vector<std::string> ns_cwd(char drive);
void ns_set_cwd(char drive, const std::string& host);
bool ns_drive_exists(char drive);

}  // namespace nib
