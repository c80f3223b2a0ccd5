/*
 * Keeps two pieces of state, the flush hook and the innermost trap, which decide what an end of
 * the program flushes and whether it jumps back or exits.
 */
#include "tk/check.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace tk {
namespace {
void (*flush_hook)() = nullptr;
std::jmp_buf* trap = nullptr;
}  // namespace

void set_flush_hook(void (*hook)()) { flush_hook = hook; }

void flush_output() {
  if (flush_hook) flush_hook();
  std::fflush(stdout);
}

void program_end(int status) {
  flush_output();
  // The direct return of setjmp is 0, so the status travels one higher: 0 arrives as 1 and
  // run_trapped subtracts it again.
  if (trap) std::longjmp(*trap, status + 1);
  std::exit(status);
}

void check_failed(const char* text, unsigned line, const char* module) {
  flush_output();
  std::fprintf(stderr, "Assertion failure: '%s' on line %u in file '%s'\n", text, line, module);
  program_end(1);
}

int run_trapped(int (*fn)(void*), void* arg) {
  std::jmp_buf here;
  std::jmp_buf* outer = trap;
  trap = &here;
  int result;
  if (int code = setjmp(here); code != 0) {
    result = code - 1;
  } else {
    result = fn(arg);
  }
  trap = outer;
  return result;
}

}  // namespace tk
