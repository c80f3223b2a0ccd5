/*
 * Prints the chosen part when its length is positive, and goes back to the return mark either way.
 */
#include "nib/commands/print_command.h"

#include <cstdint>

#include "nib/commands/choose_range.h"
#include "nib/files/dos_command.h"

namespace nib {

int print_command() {
  const std::int32_t n = choose_range(RANGE_TAG, 0, 1);
  if (n > 0) print_range(n);
  back_to_return_mark();
  return n > 0 ? 1 : static_cast<int>(n);
}

}  // namespace nib
