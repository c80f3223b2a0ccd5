#include "nib/platform/console.h"

#include "nib/platform/interrupt.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nib {

int console_write(const char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0) {
    ssize_t w = write(1, text, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return 0;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
  return 1;
}

int console_wait_key() {
  struct termios saved;
  bool tty = tcgetattr(0, &saved) == 0;
  if (tty) {
    struct termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
  }
  unsigned char c = 0;
  ssize_t n = -1;
  for (;;) {
    if (termination_signal() != 0) {
      // A signal that ends the editor does not wait for the key; the
      // terminal gets its modes back first.
      if (tty) tcsetattr(0, TCSANOW, &saved);
      check_termination();
    }
    const int ready = wait_readable(0, -1);
    if (ready < 0) break;
    if (ready == 0) continue;
    n = read(0, &c, 1);
    if (n >= 0 || errno != EINTR) break;
  }
  if (tty && n == 1) {
    // The rest of a key's escape sequence belongs to the same key.
    struct pollfd p = {0, POLLIN, 0};
    unsigned char rest[32];
    while (poll(&p, 1, 30) > 0 && read(0, rest, sizeof rest) > 0) {
    }
  }
  if (tty) tcsetattr(0, TCSANOW, &saved);
  return n == 1 ? c : -1;
}

}  // namespace nib
