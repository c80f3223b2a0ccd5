// STAND-IN until line input is built: see prompt_standin.h.
#include "nib/files/prompt_standin.h"

#include <cstring>
#include <deque>

#include "nib/files/standin_log.h"

namespace nib {

namespace {
std::deque<std::string> answers;
}  // namespace

void prompt_script(const std::vector<std::string>& script) { answers.assign(script.begin(), script.end()); }

int prompt_text(int a, char* dest, std::size_t size) {
  standin_note("prompt " + std::to_string(a) + " " + dest);
  // Esc and a used-up script both leave dest with its default; only a scripted Esc is taken off
  // the queue.
  if (answers.empty() || answers.front() == "\x1b") {
    if (!answers.empty()) answers.pop_front();
    return -1;
  }
  // Cut to leave room for the NUL copied below: a size of 80 keeps at most 79 characters.
  std::string answer = answers.front().substr(0, size - 1);
  answers.pop_front();
  std::memcpy(dest, answer.c_str(), answer.size() + 1);
  return static_cast<int>(answer.size());
}

}  // namespace nib
