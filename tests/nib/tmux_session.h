// A program in a real terminal: a private tmux server with one pane running
// a command, for tests that type into the program and read its screen.
// Every session has its own server socket and no user configuration; the
// pane stays after the program ends, so its last screen can be read.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>

namespace nib_test {

// How long a wait for the program gives it by default: long enough for a
// machine running every test at once under the sanitizers; a wait that
// succeeds ends at once, so only a failure takes this long.
constexpr int kPatienceMs = 15000;

class TmuxSession {
 public:
  // Starts `command` (a shell command line) in a pane of `cols` x `rows`
  // with TERM=`term`. ok() tells whether tmux started it.
  TmuxSession(const std::string& command, int cols = 80, int rows = 25,
              const std::string& term = "tmux-256color");
  ~TmuxSession();  // ends the server and whatever still runs in it
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool ok() const { return ok_; }
  // Sends bytes to the program exactly as a terminal would (escape
  // sequences included).
  void send(std::string_view bytes);
  // The pane's screen as text; with `escapes` its colours and attributes
  // as SGR sequences too.
  std::string screen(bool escapes = false);
  // The screen once it has stopped changing (the same twice, 100 ms apart):
  // a baseline to compare later screens with, never a frame half drawn.
  std::string settled_screen(bool escapes = false);
  // Waits until the screen contains `text`; false after `timeout_ms`.
  bool wait_for_text(std::string_view text, int timeout_ms = kPatienceMs);
  // A tmux format for the pane ("#{alternate_on}", "#{pane_dead}").
  std::string query(const std::string& format);
  // Waits until the program has ended; false after `timeout_ms`.
  bool wait_for_exit(int timeout_ms = kPatienceMs);

  // Runs tmux on this session's server with `args`; its standard output.
  std::string tmux(const std::string& args);

 private:
  std::string socket_;
  std::string home_;  // the program's HOME, removed with the session
  bool ok_ = false;
};

// Polls `file` until its contents hold `text`; the contents at the end.
std::string wait_for_file_text(const std::string& file, std::string_view text, int timeout_ms = kPatienceMs);

// Polls `check` every 50 ms until it holds; false when it still does not
// after `timeout_ms`.
template <class Check>
bool wait_until(Check check, int timeout_ms = kPatienceMs) {
  for (int waited = 0; !check(); waited += 50) {
    if (waited >= timeout_ms) return false;
    usleep(50000);
  }
  return true;
}

// Row `row` (from 0) of a screen as screen() gives it; "" past its end.
std::string screen_row(const std::string& screen, int row);

// A word safe inside single quotes of a shell command.
std::string shell_quote(const std::string& s);

// The shell line that runs `command` (environment assignments first) in
// directory `dir`, then says how it ended ("editor ended <status>") and
// keeps the pane open to be read.
std::string run_and_report(const std::string& dir, const std::string& command);

}  // namespace nib_test
