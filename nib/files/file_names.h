// File names as the editor keeps them: full lower-case DOS paths with '\'
// separators and 8.3 components ("c:\work\src\main.cpp"), expanded from
// what the user types, split into their parts, and the temporary and backup
// names a buffer saves through.
#pragma once

namespace nib {

constexpr int PATH_BYTES = 80;  // every name here, with its NUL (the EditBuffer name fields)

// A name split into its parts.
struct SplitPath {
  bool ok;                  // false when the name was empty or did not fit (every part is then "")
  char whole[PATH_BYTES];   // the whole name: what open_file hands to DOS
  char dir[PATH_BYTES];     // drive and directory, ending in '\' (or ':'), or ""
  char base[PATH_BYTES];    // the name before the last dot of the last component
  char ext[PATH_BYTES];     // the text after that dot, without it, or ""
};

// Expands a typed name into `dest` (PATH_BYTES): the drive ("a:" + the
// current drive when none is typed), then, unless the name starts with '\'
// or '/', the current directory of that drive, then the name up to its first
// space, '/' turned into '\' and A-Z into a-z. 1; 0 when the result would not
// fit (dest is then ""). Nothing is shown.
int full_path(char* dest, const char* source);

// Rewrites a path that begins "x:\" in place: "dir\.." drops the component
// before it (never the root), "\.\" and empty components go, a second dot in
// a component is dropped, names are cut to 8 characters and extensions to 3.
// Other paths are left alone.
void normalise_path(char* path);

// `path` up to its first character at or below space, and its parts; not
// ok when that is empty or does not fit in PATH_BYTES. Nothing shown.
SplitPath split_path(const char* path);

// Fills the current buffer's file_name, temp_name and backup_name from a
// typed name: its host names made DOS names by the host layer (a blank or a
// long name is part of the name there), then the full normalised path; the backup beside the file, or in
// settings.backup_dir when that names a directory on the file's drive, under
// the file's own name there, else with the extension "bak" ("old" for a
// .bak file); the temporary file in the same directory with the extension
// "$$$" ("!!!" for a .$$$ file). 1; 0 when a name would not fit in its
// field (the three are then ""). Nothing is shown.
int make_file_names(const char* typed);

// The same three names for `typed` into `file`, `temp` and `backup`
// (PATH_BYTES each) instead of the current buffer's fields.
int compose_file_names(const char* typed, char* file, char* temp, char* backup);

// When `file` is a symbolic link, the three names again for the file the
// link leads to, so that the temporary file and the backup are made beside
// it; otherwise they stay. 1; 0 when the link leads nowhere usable or a
// name would not fit.
int follow_link_names(char* file, char* temp, char* backup);

// The names a save of the current buffer goes through: the buffer's own, or,
// when its file is a symbolic link, those of the file the link leads to, so
// that the temporary file and the backup are made beside that file.
struct SaveNames {
  char file[PATH_BYTES];
  char temp[PATH_BYTES];
  char backup[PATH_BYTES];
};
// 1; 0 when the link leads nowhere usable or a name would not fit.
int save_names(SaveNames* names);

}  // namespace nib
