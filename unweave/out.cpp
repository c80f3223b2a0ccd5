#include "unweave/out.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace out_detail {
char buffer[kSize];
std::size_t used = 0;
}  // namespace out_detail

namespace {
using out_detail::buffer;
using out_detail::kSize;
using out_detail::used;

bool closed = false;

// Output that cannot be written ends the whole run (every member of a
// library too): the listing would be incomplete, and standard output is
// where it failed, so the message goes to standard error.
[[noreturn]] void write_failed() {
  std::fputs("\nFatal error: write error\n", stderr);
  std::exit(1);
}

void to_stdout(const char* s, std::size_t n) {
  if (std::fwrite(s, 1, n, stdout) != n) write_failed();
}
void to_stderr(const char* s, std::size_t n) { std::fwrite(s, 1, n, stderr); }
out_sink listing = to_stdout;
out_sink errors = to_stderr;
}  // namespace

void out_flush() {
  std::size_t n = used;
  used = 0;
  if (n) listing(buffer, n);
}

void out_flush_checked() {
  out_flush();
  if (!closed && listing == to_stdout && std::fflush(stdout) != 0) write_failed();
}

void out_close() {
  out_flush_checked();
  if (closed || listing != to_stdout) return;
  closed = true;
  if (std::fclose(stdout) != 0) write_failed();
}

void out_mem(const char* s, std::size_t n) {
  if (n > kSize - used) {
    out_flush();
    if (n > kSize) return listing(s, n);
  }
  std::memcpy(buffer + used, s, n);
  used += n;
}

void out_str(const char* s) { out_mem(s, std::strlen(s)); }

void out_char(char c) {
  if (used == kSize) out_flush();
  buffer[used++] = c;
}

void out_printf(const char* fmt, ...) {
  if (kSize - used < 1024) out_flush();
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buffer + used, kSize - used, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < kSize - used) {
    used += static_cast<std::size_t>(n);
    return;
  }
  // Longer than the room left: format again into a block of its own.
  out_flush();
  char big[kSize];
  va_start(ap, fmt);
  n = std::vsnprintf(big, sizeof big, fmt, ap);
  va_end(ap);
  if (n > 0) out_mem(big, static_cast<std::size_t>(n) < sizeof big ? n : sizeof big - 1);
}

void err_printf(const char* fmt, ...) {
  char line[512];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  if (n > 0) errors(line, static_cast<std::size_t>(n) < sizeof line ? n : sizeof line - 1);
}

void out_set_sink(out_sink l, out_sink e) {
  out_flush();
  listing = l ? l : to_stdout;
  errors = e ? e : to_stderr;
}

out_sink out_current_sink() { return listing; }

out_sink out_current_error_sink() { return errors; }
