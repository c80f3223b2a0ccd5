// A coarse monotonic clock in milliseconds, cheap enough to read in loops.
#pragma once

#include <cstdint>

namespace nib {

std::uint32_t host_millis();  // wraps after 49 days; compare differences

}  // namespace nib
