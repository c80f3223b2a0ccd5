// STAND-IN test hooks of save_buffer (nib/files/file_io_standin.cpp).
#pragma once

#include <vector>

namespace nib {

// The results the next calls of save_buffer give (1 saves, 0 fails), in
// order; after the last one every save succeeds. Each call notes
// "save <buffer>" or "save clear <buffer>", then "save failed" when it fails.
void save_script(const std::vector<int>& results);

}  // namespace nib
