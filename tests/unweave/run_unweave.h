// Runs the unweave program as a user does, on files in a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace unweave_test {

// Filled by Scratch::run after the program has ended. A status below 128 is normally the program's
// own exit code; a death by signal shows as 128 plus the signal number.
struct Result {
  int status;
  std::string out;
  std::string err;
};

inline std::string read_file(const std::filesystem::path& p) {
  // A file that cannot be opened reads as an empty string, with no error.
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

// A scratch directory per test, removed afterwards; the program runs in it.
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Needs a running test. Two Scratch objects alive at once in one test would share this
    // directory, and the second would wipe the first's files.
    dir = std::filesystem::temp_directory_path() /
          ("unweave-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~Scratch() { std::filesystem::remove_all(dir); }

  Result run(const std::vector<std::string>& args) const {
    // Directory and arguments go to the shell in single quotes, so none may contain one.
    std::string cmd = "cd '" + dir.string() + "' && '" UNWEAVE_EXE "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " >stdout.txt 2>stderr.txt";
    int w = std::system(cmd.c_str());
    // A signal such as 11 gives 139, the number a shell itself reports for a killed child.
    Result r{WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w), read_file(dir / "stdout.txt"),
             read_file(dir / "stderr.txt")};
    return r;
  }
};

}  // namespace unweave_test
