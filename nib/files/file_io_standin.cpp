// STAND-IN until loading and saving are built: save_buffer writes nothing,
// gives the results a test scripted (success otherwise) and does what a
// save does to the buffer afterwards.
#include <deque>

#include "nib/files/edit_buffer.h"
#include "nib/files/file_io.h"
#include "nib/files/file_io_standin.h"
#include "nib/files/standin_log.h"

namespace nib {

namespace {
std::deque<int>& results() {
  static std::deque<int> queue;
  return queue;
}
}  // namespace

void save_script(std::initializer_list<int> script) { results().assign(script.begin(), script.end()); }

int save_buffer(int clear_after) {
  int ok = 1;
  if (!results().empty()) {
    ok = results().front();
    results().pop_front();
  }
  standin_note_here(clear_after ? "save clear" : "save");
  if (!ok) {
    standin_note("save failed");
    return 0;
  }
  if (clear_after) reset_buffer();
  current_buffer.modified = 0;
  return 1;
}

}  // namespace nib
