// STAND-IN support: the call log of the stand-ins.
#include "tests/nib/standin_log.h"

#include "nib/base/edit_buffer.h"

namespace nib {

std::vector<std::string>& standin_log() {
  static std::vector<std::string> log;
  return log;
}

void standin_note(const std::string& line) { standin_log().push_back(line); }

void standin_note_here(const std::string& line) { standin_note(line + " " + std::to_string(current_index + 1)); }

}  // namespace nib
