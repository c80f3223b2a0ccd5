// DOS services over the host: files through the DOS namespace (drive C: is
// the host root, mounts, 8.3 names with short aliases, case-insensitive
// lookup), find first/next, the current drive and directory, and the DOS view
// of the environment. Code above the host layer reaches the file system only
// through these calls.
//
// Every call that can fail answers -1 (or null) and leaves the DOS error code
// in dos_error(); nothing is shown to the user here. A device-level failure
// (EIO) is a critical error: it also sets the interrupt flag to 2.
#pragma once

#include <cstdint>

namespace nib {

// DOS error codes as dos_error() reports them.
enum DosError : int {
  DOS_OK = 0,
  DOS_FILE_NOT_FOUND = 2,
  DOS_PATH_NOT_FOUND = 3,
  DOS_TOO_MANY_FILES = 4,
  DOS_ACCESS_DENIED = 5,
  DOS_BAD_HANDLE = 6,
  DOS_INVALID_ACCESS = 12,
  DOS_INVALID_DRIVE = 15,
  DOS_NOT_SAME_DEVICE = 17,
  DOS_NO_MORE_FILES = 18,
  DOS_WRITE_PROTECTED = 19,
  DOS_GENERAL_FAILURE = 31,
  DOS_DISK_FULL = 39,
  DOS_FILE_EXISTS = 80,
};

enum DosOpenMode : int { DOS_READ = 0, DOS_WRITE = 1, DOS_READ_WRITE = 2 };
enum DosSeek : int { DOS_SEEK_SET = 0, DOS_SEEK_CUR = 1, DOS_SEEK_END = 2 };
enum DosAttrib : std::uint8_t {
  DOS_ATTR_NORMAL = 0x00,
  DOS_ATTR_READONLY = 0x01,
  DOS_ATTR_HIDDEN = 0x02,
  DOS_ATTR_SYSTEM = 0x04,
  DOS_ATTR_DIRECTORY = 0x10,
  DOS_ATTR_ARCHIVE = 0x20,
};

int dos_error();  // the code left by the last failing call

// Or-ed into dos_create's attributes: create a new file only (DOS function
// 5Bh). A name that is taken (by a file, a directory, a device or a
// dangling link) fails with DOS_FILE_EXISTS and is left as it is, so two
// programs never share a file they each meant to make.
constexpr int DOS_CREATE_NEW = 0x100;

// (Re)builds the mount table (built-in mounts, then NIB_MOUNTS) and the DOS
// environment from the host's, and forgets remembered host spellings. The
// first call of any function below does it when nobody has; start-up calls it
// once. 1, or 0 when NIB_MOUNTS held an entry it could not use (that entry is
// left out, the others hold; nothing is shown).
int dos_init();

// Files. Paths are DOS paths ("C:\SRC\MAIN.C", "main.c", "..\x.h", "NUL",
// "PRN"), resolved through the namespace. Handles are host descriptors.
int dos_open(const char* path, int mode);        // handle, or -1
int dos_create(const char* path, int attrib);    // creates or truncates (DOS_CREATE_NEW: only creates); handle, or -1
int dos_read(int handle, void* buf, unsigned n);         // bytes read (0 at the end), or -1
int dos_write(int handle, const void* buf, unsigned n);  // bytes written, or -1
long dos_seek(int handle, long offset, int whence);      // new position, or -1
int dos_close(int handle);                        // 0, or -1
int dos_delete(const char* path);                 // 0, or -1
int dos_rename(const char* from, const char* to); // 0, or -1; `to` must not exist

// Commit file (DOS function 68h): what was written to `handle` is on the
// disk when this returns (the host's fsync). 0, or -1.
int dos_commit(int handle);

// Gives the existing file `path` a second name `also`, which must not exist:
// afterwards both names hold its text and `path` is untouched (a hard link
// on the host; a copy, committed to the disk, where the host cannot link, as
// across file systems). 0, or -1 with nothing changed (DOS_FILE_NOT_FOUND
// when `path` does not exist).
int dos_link(const char* path, const char* also);

// Renames the file `from` to `to` in one step, whether or not `to` exists:
// at every moment `to` names either its old file or the new one, never
// nothing. An existing `to` keeps its host spelling and gives the new file
// its owner, group and permission bits (as far as the host lets the program
// give them); the directory entry is committed to the disk. Where the two
// names lie on different host file systems the text is first copied beside
// `to` and committed, then renamed. 0, or -1 with `to` unchanged.
int dos_replace(const char* from, const char* to);

// Like dos_link, but always a copy: `also` gets the text and the permission
// bits of `path` and is committed to the disk; `path` is untouched. 0, or
// -1 with nothing made (DOS_FILE_EXISTS when `also` is taken).
int dos_copy(const char* path, const char* also);

// Creates a new file for a temporary use (DOS_CREATE_NEW) at `path`, a name
// with a three-letter extension ("c:\src\prog.$$$"); when that name is
// taken, at the first free name beside it whose extension keeps its first
// letter and ends in two digits (prog.$01 to prog.$99), never at `avoid`
// (null for none). `path` is rewritten to the name made (same length). The
// handle, or -1 (DOS_FILE_EXISTS when every name is taken, else why the
// create failed). Only the program's user may read the file until
// dos_replace puts it in another file's place, which gives it that file's
// permissions (or, for a new name, those of any new file).
int dos_create_temp(char* path, int attrib, const char* avoid);

// Attributes of an existing file or directory (DOS function 4300h):
// DOS_ATTR_DIRECTORY; DOS_ATTR_READONLY when the program may not write it
// (no write permission for it, or no write bit at all, which also holds for
// root); DOS_ATTR_HIDDEN for a host name starting with a dot. The
// attributes, or -1 (DOS_FILE_NOT_FOUND when there is nothing).
int dos_get_attrib(const char* path);

// Whether `path` names a device: NUL, CON or PRN, or an existing host file
// that is neither a regular file nor a directory (a terminal, a pipe). Text
// for it is written straight to it: there is no file to put in its place.
int dos_is_device(const char* path);

// How many names the existing file `path` has on the host (its hard links;
// 1 for most files). -1 when it does not exist.
int dos_link_count(const char* path);

// The DOS path of the file `path` really is (after DOS function 60h): when
// the last component is a symbolic link, the full path of the file it leads
// to (followed to the end; the file need not exist, its directory must), in
// upper case as the namespace names it; else `path` itself, as given. Into
// `out` (`size` bytes). 0, or -1
// (DOS_PATH_NOT_FOUND for a link that leads nowhere usable: outside every
// mount, into a missing directory or round in a loop).
int dos_true_name(const char* path, char* out, unsigned size);

// Find first / find next: DOS wildcards matched against DOS names.
struct DosFind {
  char name[13];          // the DOS name found, "NAME.EXT"
  std::uint8_t attrib;    // its attributes (DOS_ATTR_DIRECTORY, DOS_ATTR_READONLY)
  std::uint32_t size;     // its size in bytes
  std::uint16_t time, date;  // DOS packed time and date of the last change
  void* search;           // the layer's search state; freed when the search ends
};
int dos_find_first(const char* pattern, int attrib, DosFind* find);  // 0, or -1
int dos_find_next(DosFind* find);                                    // 0, or -1 at the end
void dos_find_close(DosFind* find);  // ends a search early (safe after the end too)

// Current drive (0 = A:, 2 = C:; always C:) and the current directory of a
// drive numbered the same way, without drive or leading backslash
// ("HOME\ANN\SRC"), in DOS names. Setting the directory of C: also changes
// the host working directory; other drives (mounts) keep their own.
int dos_get_drive();
int dos_get_cwd(int drive, char* buf, unsigned size);  // 0, or -1
int dos_set_cwd(const char* path);                     // 0, or -1

// The DOS environment (PATH, TMP, TEMP, INCLUDE, LIB and COMSPEC as DOS
// paths; the rest as the host has them). Null when the variable is not set.
const char* dos_getenv(const char* name);

// The host path a DOS path resolves to, for the few host-level jobs
// (running a child program); null when it names nothing. The text stays valid
// until the next call of dos_host_path or dos_find_program.
const char* dos_host_path(const char* path);

// As dos_host_path, but the last component need not exist (where a file of
// that name would be made: the name as given, beside the host entries); the
// directory holding it must. Null when it does not.
const char* dos_host_target(const char* path);

// The program a command names, found as DOS finds it: `name` with .COM, then
// .EXE, then as it is, in the current directory and then in each directory of
// the DOS PATH (a name with a directory or an extension is looked for only as
// given). Only executable regular files count. The host path, valid until the
// next call of dos_host_path or dos_find_program; null (DOS_FILE_NOT_FOUND)
// when there is none.
const char* dos_find_program(const char* name);

}  // namespace nib
