// Running a child program with the editor between it and the host: the
// child loads our interposer library (LD_PRELOAD), which hands its opens,
// the calls on the served source and its writes to handles 0, 1 and 2 to
// the editor over a socket pair, one at a time (child_protocol.h); `ChildCalls`
// answers them. Its handles 1 and 2 are also a pipe to the editor, which
// carries what the interposer does not see (a child that cannot load it:
// statically linked or set-uid; writes that bypass the C library's entry
// points) to `output`. Its handle 0 is /dev/null. The child runs in a
// process group of its own, without the terminal.
#pragma once

#include <cstdint>
#include <string>

namespace nib {

struct ChildCalls {
  // The open of `name`: HOOK_PASS, HOOK_RENAMED (with the host path in
  // *host) or HOOK_SERVED (the served source, handle 127).
  int (*open)(void* context, const char* name, std::string* host);
  // Up to n bytes of the served source into buf: the count.
  int (*read)(void* context, char* buf, int n);
  // Moves the served source's reader: 0 with the new position in *at, or
  // -1 for a bad method.
  int (*seek)(void* context, int method, std::int64_t offset, std::int64_t* at);
  void (*close)(void* context);
  // A write to handle 0, 1 or 2: HOOK_DONE, HOOK_PASS or HOOK_STOP.
  int (*write)(void* context, int handle, const char* bytes, int n);
  // Bytes that came through the pipe (shown; the interposer did not see them).
  void (*output)(void* context, const char* bytes, int n);
  // Asked about every 20 ms while the child runs: 1 ends it (exit code 255).
  int (*stop)(void* context);
  void* context;
};

// Runs the program at host path `path` with argv (argv[0] its name; null at
// the end) and waits for it, answering its calls. The exit code; 255 when a
// signal ended it or `stop` did; -1 when it could not be started. A child
// that hangs up the socket early or dies mid-call never holds the editor:
// the wait goes on until it has ended, polling `stop`.
int child_run(const char* path, const char* const* argv, const ChildCalls& calls);

// Where the interposer library is (beside the running program); settable
// for tests. Empty: none, the child runs without it.
void set_child_hook_path(const char* path);
const char* child_hook_path();
// Forgets the library found or set (start-up, tests): it is looked for again.
void reset_child_run();

}  // namespace nib
