#include "nib/platform/interpreter.h"

#include <cstring>
#include <string>

#include "nib/platform/dos.h"
#include "nib/platform/shell_child.h"

namespace nib {
namespace {

std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The line with a DOS program name in front made the program's host path.
std::string host_line(const char* line) {
  std::string l = line;
  const std::size_t start = l.find_first_not_of(" \t");
  if (start == std::string::npos) return l;
  std::size_t end = l.find_first_of(" \t", start);
  if (end == std::string::npos) end = l.size();
  const std::string first = l.substr(start, end - start);
  const bool dos_form = first.find('\\') != std::string::npos || (first.size() > 1 && first[1] == ':');
  if (!dos_form) return l;
  const char* program = dos_find_program(first.c_str());
  if (program == nullptr) return l;
  return l.substr(0, start) + shell_quoted(program) + l.substr(end);
}

}  // namespace

int run_interpreter(const char* comspec, const char* line) {
  // The shell runs as the DOS command's does: the terminal's interrupt and
  // quit keys reach it, not the editor waiting for it.
  const std::string command = host_line(line);
  return host_run_shell(comspec, command.find_first_not_of(" \t") == std::string::npos ? "" : command.c_str());
}

}  // namespace nib
