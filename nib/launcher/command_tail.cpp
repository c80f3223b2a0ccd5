/*
 * Joins a command's strings and splits them again at blanks and tabs, so one string "a b" becomes
 * two arguments.
 */
#include "nib/launcher/command_tail.h"

namespace nib {

int command_arguments(const std::vector<std::string>& strings, std::vector<std::string>* args) {
  args->clear();
  std::string tail;
  for (std::size_t i = 1; i < strings.size(); ++i) tail += (i > 1 ? " " : "") + strings[i];
  if (tail.size() > kMaxCommandTail) return 0;
  std::size_t at = 0;
  while ((at = tail.find_first_not_of(" \t", at)) != std::string::npos) {
    const std::size_t end = tail.find_first_of(" \t", at);
    args->push_back(tail.substr(at, end - at));
    // After the last word this is npos, which ends the loop.
    at = end;
  }
  return 1;
}

}  // namespace nib
