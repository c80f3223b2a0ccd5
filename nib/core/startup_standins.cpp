// STAND-INS: see startup_standins.h.
#include "nib/core/startup_standins.h"

namespace nib {

void clear_key_prefix() {}

void close_key_logs() {}

}  // namespace nib
