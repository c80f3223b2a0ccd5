// NIB.CFG, the settings file: looked for in the current directory, along
// PATH and in the user's configuration directory, loaded once before the screen opens, saved once at exit. Its
// byte layout is in settings_layout.h.
#pragma once

#include <cstdint>
#include <string>

#include "nib/base/settings.h"

namespace nib {

// What the settings file's load found and its save needs: one record, so
// start-up and the tests begin from the same values.
struct ConfigState {
  // Where the settings file is: where it was found, or "NIB.CFG" (the
  // current directory) when none was found or the one found was deleted.
  char cfg_path[kFileNameBytes] = "NIB.CFG";
  int name_start = 0;       // index in cfg_path where the file name follows the directory
  int found_elsewhere = 0;  // places tried before the file was found; nonzero: not the current directory
  // The fields the last load found out of range and set to their defaults
  // (settings_check.h), joined by ", "; "" when none.
  std::string settings_out_of_range;
  // The row the message kind has in the file, when the run uses another
  // one (start-up moves messages to a visible row for the run); -1: the row
  // in `settings`. save_settings writes this row, so that a failure it
  // shows is still on the run's visible row.
  int file_message_row = -1;

  void reset() { *this = ConfigState{}; }
};
extern ConfigState config_state;

// Looks for `name` in the current directory, then in each PATH element in
// turn (an empty element is the current directory again; an element too long
// for cfg_path is skipped), then in the user's configuration directory
// (dos_user_config_dir). 1: found and opened for reading and writing, the
// handle in *handle, cfg_path naming it; 0: not found, cfg_path = name.
// Tells the user nothing.
int find_settings_file(const char* name, int* handle);

// Loads the settings file into `settings`. 1: loaded (the remembered file
// names cleared when it came from another directory, each field out of
// range set to its default and named in settings_out_of_range); 0: no file, the
// defaults stay; -1: a file of another version was found and deleted, the
// defaults stay and cfg_path is "NIB.CFG". Tells the user nothing: start-up
// prints the wrong-version lines.
int load_settings();

// Writes the version word and `settings` to cfg_path, through a temporary
// file beside it so that a failed write leaves the old file as it was.
// 1: written; -1: not written, after message 10 "Cannot create output file"
// or 12 "Write error - disk may be full".
int save_settings();

// Reads up to n bytes from `handle`, as many as the file has: the count
// read, or -1.
int read_all(int handle, std::uint8_t* buf, int n);

// Writes the 2902 bytes of `image` to the DOS path `path` the same safe way
// (a private temporary file beside it, committed, then renamed over it).
// 0: written; otherwise the message id of the failure (MSG_CANNOT_CREATE or
// MSG_WRITE_ERROR), nothing shown.
int write_settings_file(const char* path, const std::uint8_t* image);

}  // namespace nib
