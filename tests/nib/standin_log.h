// STAND-IN support: the stand-ins for parts not built yet (messages, window
// drawing, saving, menus, tool requests) note what they were asked to do
// here, one line per call, so tests can check the order of a dialogue.
// Buffers are written 1 to 5, as on screen.
#pragma once

#include <string>
#include <vector>

namespace nib {

std::vector<std::string>& standin_log();
void standin_note(const std::string& line);       // appends line
void standin_note_here(const std::string& line);  // appends "line <current buffer, 1-5>"

}  // namespace nib
