// For the benchmarks: the wall time of a host tool run by the shell, for
// comparing the editor with it on the same file in the same run.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

extern char** environ;

namespace nib::test {

// Runs a shell line; its wall time in seconds (-1 when it could not start).
inline double run_timed(const std::string& line) {
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace nib::test
