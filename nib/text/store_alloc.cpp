#include "nib/text/store_alloc.h"

#include <cstdlib>

#include "nib/text/text_store.h"

namespace nib {

namespace {
int succeed_left = -1;  // allocations that still succeed before failures start; -1 = off
int fail_left = 0;      // failures still to come once succeed_left reached 0
}  // namespace

void store_alloc_fail(int after, int times) {
  succeed_left = after;
  fail_left = after < 0 ? 0 : times;
}

void* store_calloc(std::size_t bytes) {
  if (succeed_left == 0 && fail_left > 0) {
    --fail_left;
    return nullptr;
  }
  if (succeed_left > 0) --succeed_left;
  return std::calloc(1, bytes);
}

void store_free(void* block) { std::free(block); }

}  // namespace nib
