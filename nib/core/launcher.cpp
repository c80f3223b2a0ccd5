#include "nib/core/launcher.h"

// Until the launcher area is built: an editor without a launcher.
namespace nib {
void launcher_check() {}
int launcher_request(int, const char*) { return -1; }
}  // namespace nib
