// A scripted save_buffer for the tests of the closing sequence, linked in
// place of the real one (save_double.cpp): the tests there are about which
// buffers are asked about, saved and emptied, not about the files.
#pragma once

#include <vector>

namespace nib {

// The results the next calls of save_buffer give (1 saves, 0 fails), in
// order; after the last one every save succeeds. Each call notes
// "save <buffer>" or "save clear <buffer>", then "save failed" when it fails.
void save_script(const std::vector<int>& results);

}  // namespace nib
