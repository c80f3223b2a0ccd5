// The tool requests of the exit sequence: Make's before the buffers are
// closed, Debug's after.
#pragma once

namespace nib {

// Make: asks for the makefile and hands MAKE to the launcher. 0 when the
// request was written, -1 when cancelled or failed (the user was told).
// Debug: asks for the debugger flags and program parameters and writes the
// debugger run into the launcher area. 0 when written, -1 otherwise.
// A table, so that tests can answer in their place.
struct ToolRequests {
  int (*make)();
  int (*debug)();
};
extern ToolRequests tool_requests;

inline int make_request() { return tool_requests.make(); }
inline int debug_request() { return tool_requests.debug(); }

// The requests themselves, the table's defaults.
int make_launcher_request();
int debug_launcher_request();

}  // namespace nib
