// The arguments the launcher gives the program a command names.
#pragma once

#include <string>
#include <vector>

namespace nib {

constexpr std::size_t kMaxCommandTail = 127;  // a DOS command tail

// The command's strings after the program name, joined by single blanks,
// are the program's command tail; the program gets it split at blanks and
// tabs. 1 with the arguments in *args; 0 when the tail is longer than 127
// characters (*args is empty).
int command_arguments(const std::vector<std::string>& strings, std::vector<std::string>* args);

}  // namespace nib
