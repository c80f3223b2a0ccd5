/*
 * Folds seconds and nanoseconds into one millisecond count, keeping the low 32 bits.
 */
#include "nib/platform/host_clock.h"

#include <time.h>

namespace nib {

std::uint32_t host_millis() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

}  // namespace nib
