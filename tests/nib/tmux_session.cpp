/*
 * Runs a program in a tmux pane by building tmux command lines and passing them to the shell. The
 * constructor chooses the socket name first, because every later call goes through tmux(), which
 * uses it to reach the same server. Keys go in through send(), and the waiting functions poll what
 * comes out. A tmux failure is not thrown or logged: it shows up as empty output, which the
 * constructor turns into ok_ being false.
 */
#include "tests/nib/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace nib_test {

namespace {

// A failed popen and a command that prints nothing both give an empty string, and the exit status
// is dropped, so callers can judge only by the text.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

template <class Check>
bool poll_until(int timeout_ms, Check check) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The check comes before the deadline test, so it runs at least once even with a timeout of 0.
    if (check()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string screen_row(const std::string& screen, int row) {
  std::size_t at = 0;
  for (int r = 0; r < row && at != std::string::npos; ++r) {
    at = screen.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  // The last row may have no newline; the length is then huge and substr cuts it at the end of the
  // string.
  return at == std::string::npos ? "" : screen.substr(at, screen.find('\n', at) - at);
}

std::string shell_quote(const std::string& s) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped quote
  // and reopens it: it's becomes 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string run_and_report(const std::string& dir, const std::string& command) {
  // The semicolon lets printf run after a failure too, and $? is then the status of the command,
  // or of cd if that failed.
  return "cd " + shell_quote(dir) + " && " + command + "; printf 'editor ended %d\\n' $?; sleep 60";
}

TmuxSession::TmuxSession(const std::string& command, int cols, int rows, const std::string& term) {
  static int count = 0;
  // The process id separates test programs running at once, the counter the sessions within one of
  // them.
  socket_ = "nib-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  // A home of its own: a user's settings do not reach the program, and what
  // an editor ended by the server's end leaves in its home (a recovery file
  // whose directory a test has already removed) goes with the session
  // instead of stopping every later editor at start-up.
  char home[] = "/tmp/nib-home-XXXXXX";
  if (mkdtemp(home) != nullptr) home_ = home;
  const std::string with_home =
      home_.empty() ? command : "export HOME=" + shell_quote(home_) + "; unset XDG_CONFIG_HOME; " + command;
  // remain-on-exit is set before new-session so that even a command that ends at once leaves its
  // pane behind.
  std::string start = "start-server \\; set -g default-terminal " + shell_quote(term) +
                      " \\; set -g remain-on-exit on \\; set -g history-limit 0" +
                      " \\; new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
                      shell_quote(with_home) + " \\; set -g status off";
  tmux(start);
  ok_ = query("#{session_name}") != "";
}

TmuxSession::~TmuxSession() {
  tmux("kill-server");
  if (home_.empty()) return;
  // An editor given SIGHUP writes its recovery file on the way out.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::filesystem::remove_all(home_);
}

std::string TmuxSession::tmux(const std::string& args) {
  return run("tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null");
}

void TmuxSession::send(std::string_view bytes) {
  std::string hex;
  char buf[4];
  // A signed char would turn bytes from 0x80 up into negative ints, which print as more than two
  // hex digits.
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    hex += " ";
    hex += buf;
  }
  tmux("send-keys -H -t 0" + hex);
}

std::string TmuxSession::screen(bool escapes) {
  return tmux(std::string("capture-pane -p -N -t 0") + (escapes ? " -e" : ""));
}

std::string TmuxSession::settled_screen(bool escapes) {
  std::string last = screen(escapes);
  // Gives up after 50 rounds, about 5 seconds, and returns the latest capture even if the screen
  // is still changing.
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string now = screen(escapes);
    if (now == last) break;
    last = std::move(now);
  }
  return last;
}

bool TmuxSession::wait_for_text(std::string_view text, int timeout_ms) {
  return poll_until(timeout_ms, [&] { return screen().find(text) != std::string::npos; });
}

std::string TmuxSession::query(const std::string& format) {
  std::string out = tmux("display-message -p -t 0 " + shell_quote(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool TmuxSession::wait_for_exit(int timeout_ms) {
  return poll_until(timeout_ms, [&] { return query("#{pane_dead}") == "1"; });
}

std::string wait_for_file_text(const std::string& file, std::string_view text, int timeout_ms) {
  std::string contents;
  poll_until(timeout_ms, [&] {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    // Kept outside the lambda so that after a timeout the caller still gets the last contents
    // read.
    contents = s.str();
    return contents.find(text) != std::string::npos;
  });
  return contents;
}

}  // namespace nib_test
