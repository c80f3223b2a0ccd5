// STAND-IN until the message line is built: messages are only noted in the
// stand-in log, and `ask` gives the answers a test scripted.
#include <deque>
#include <string>

#include "nib/files/standin_log.h"
#include "nib/screen/message.h"
#include "nib/screen/message_standin.h"

namespace nib {

namespace {
std::deque<int>& answers() {
  static std::deque<int> queue;
  return queue;
}
}  // namespace

void ask_script(std::initializer_list<int> script) { answers().assign(script.begin(), script.end()); }

void show_message(int a, int b) { standin_note("message " + std::to_string(a) + " " + std::to_string(b)); }

void clear_message() {}

int show_error(int a) {
  standin_note("error " + std::to_string(a));
  return 0;
}

int ask(int a) {
  standin_note_here("ask " + std::to_string(a));
  if (answers().empty()) return 27;
  int key = answers().front();
  answers().pop_front();
  return key;
}

}  // namespace nib
