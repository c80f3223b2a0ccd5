// STAND-IN until the help viewer is built.
#pragma once

namespace nib {

// The help viewer at page `topic`: here it only waits for one key, so that
// what is on the screen can be read. 1 when it was shown.
int show_help(int topic);

}  // namespace nib
