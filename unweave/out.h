// The listing's output: formatted into one large buffer and written in big
// blocks. Standard error gets the few diagnostic lines of the label pass.
#pragma once

#include <cstddef>

void out_str(const char* s);
void out_mem(const char* s, std::size_t n);
void out_char(char c);
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void out_flush();
// out_flush, then standard output's own buffer. A failed write of the
// listing (here or in any flush) writes "\nFatal error: write error\n" to
// standard error and ends the run with status 1.
void out_flush_checked();
// The end of the listing: flushes and closes standard output, checked.
void out_close();

// Room for at least n bytes (n at most 4096) at the end of the buffered
// listing; out_commit(end) keeps what was written there up to end. Nothing
// else may be written between the two.
// Inline, since every instruction line is made this way.
namespace out_detail {
constexpr std::size_t kSize = 1 << 16;
extern char buffer[kSize];
extern std::size_t used;
}  // namespace out_detail
void out_flush();
inline char* out_room(std::size_t n) {
  if (n > out_detail::kSize - out_detail::used) out_flush();
  return out_detail::buffer + out_detail::used;
}
inline void out_commit(char* end) { out_detail::used = static_cast<std::size_t>(end - out_detail::buffer); }

void err_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Where the text goes; null restores standard output (and standard error).
using out_sink = void (*)(const char* s, std::size_t n);
void out_set_sink(out_sink listing, out_sink errors);
out_sink out_current_sink();  // where the listing goes now
out_sink out_current_error_sink();  // where errors go now
