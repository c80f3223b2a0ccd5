// save_buffer for the closing-sequence tests: it writes nothing, gives the
// results a test scripted (success otherwise) and does what a save does to
// the buffer afterwards. Being linked before the editor's library, it is
// the save_buffer those tests call; file_save.cpp holds nothing else they
// need, so the real one is never pulled in beside it.
#include <deque>

#include "nib/files/buffers.h"
#include "nib/files/file_io.h"
#include "tests/nib/standin_log.h"
#include "save_double.h"

namespace nib {

namespace {
std::deque<int> results;  // scripted results, oldest first
}  // namespace

void save_script(const std::vector<int>& script) { results.assign(script.begin(), script.end()); }

int save_buffer(int clear_after) {
  int ok = 1;
  if (!results.empty()) {
    ok = results.front();
    results.pop_front();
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
