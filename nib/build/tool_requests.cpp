// STAND-IN until the Make and Debug commands are built: both requests answer
// "cancelled" unless a test says otherwise.
#include "nib/build/tool_requests.h"

#include "nib/files/standin_log.h"

namespace nib {

namespace {
int make_result = -1;
int debug_result = -1;
}  // namespace

void close_standin_answers(int make, int debug) {
  make_result = make;
  debug_result = debug;
}

int make_request() {
  standin_note("make request");
  return make_result;
}

int debug_request() {
  standin_note("debug request");
  return debug_result;
}

}  // namespace nib
