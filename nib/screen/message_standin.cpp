// STAND-IN until the message line is built: messages are only noted in the
// stand-in log, and `ask` gives the answers a test scripted.
#include <string>

#include "nib/files/standin_log.h"
#include "nib/screen/message.h"
#include "nib/screen/message_standin.h"

namespace nib {

namespace {
StandinScript answers;
}  // namespace

void ask_script(const std::vector<int>& script) { answers.set(script); }

void show_message(int a, int b) { standin_note("message " + std::to_string(a) + " " + std::to_string(b)); }

void clear_message() {}

int show_error(int a) {
  standin_note("error " + std::to_string(a));
  return 0;
}

int ask(int a) {
  standin_note_here("ask " + std::to_string(a));
  return answers.next(27);
}

}  // namespace nib
