// Timing for the benchmarks, and timing shell lines: the reference tools they compare
// the editor with run through /bin/sh.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>

extern char** environ;

namespace nib::test {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a shell line; its wall time in seconds (-1 when it cannot start).
inline double run_timed(const std::string& line) {
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds_since(start);
}

// The best wall time of n runs.
inline double best_of(int n, const std::string& line) {
  double best = 1e9;
  for (int i = 0; i < n; ++i) best = std::min(best, run_timed(line));
  return best;
}

}  // namespace nib::test
