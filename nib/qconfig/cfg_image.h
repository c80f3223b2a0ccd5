// The settings file as qconfig holds it: the 2902 bytes as they were read,
// decoded into a Settings record for editing. Encoding the record gives back
// every byte it did not change, so a file written after an edit differs
// from the one read only in the fields edited.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"

namespace nib::qconfig {

struct CfgFile {
  char path[kFileNameBytes];  // DOS path of the file edited
  std::string shown_path;     // its host path, as the user knows it
  bool existed;               // false: no file yet; saving creates it
  Settings settings;          // the record being edited
  Settings saved;             // the record as the file holds it now
};

enum class CfgLoad {
  ok,             // read (or no file: the defaults, to be created)
  wrong_size,     // not 2902 bytes: left untouched
  wrong_version,  // another version word: left untouched
  unreadable,     // could not be opened or read
};

// Reads the settings file at the DOS path `path`, or, with a null path, the
// one the editor would read (the current directory, PATH, the user's
// configuration directory; NIB.CFG in the current directory when there is
// none). Never changes the file.
CfgLoad load_cfg(const char* path, CfgFile* out);

// Writes `file.settings` safely over the file (or creates it). 0, or the
// message id of the failure.
int save_cfg(CfgFile& file);

// True when the record differs from what the file holds.
bool cfg_modified(const CfgFile& file);

}  // namespace nib::qconfig
