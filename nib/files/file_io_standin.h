// STAND-IN test hooks of save_buffer (nib/files/file_io_standin.cpp).
#pragma once

#include <initializer_list>

namespace nib {

// The results the next calls of save_buffer give (1 saves, 0 fails), in
// order; after the last one every save succeeds. Each call notes
// "save <buffer>" or "save <buffer> clear", and " failed" when it fails.
void save_script(std::initializer_list<int> results);

}  // namespace nib
