// Running the built programs as a user does, for tests: in a scratch
// directory, with standard input from /dev/null, output collected.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace nib::test {

class Scratch {
 public:
  Scratch() {
    // A valid 8.3 name: its DOS name is its own, whatever appears beside it.
    char tmpl[] = "/tmp/nXXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~Scratch() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::string& text, bool executable = false) const {
    std::filesystem::create_directories(path(name).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
    if (executable) std::filesystem::permissions(path(name), std::filesystem::perms::owner_all);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs `command` (a shell line, environment assignments first) in the
  // directory, stopped after a minute; standard output and error go to
  // *output. The exit status.
  int run(const std::string& command, std::string* output) const {
    std::string quoted;
    for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string line =
        "cd '" + dir_.string() + "' && timeout 60 sh -c '" + quoted + "' </dev/null >.out 2>&1";
    const int status = std::system(line.c_str());
    *output = read(".out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace nib::test
