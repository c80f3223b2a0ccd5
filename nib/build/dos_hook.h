// The editor's side of a tool's calls (the DOS-call hook): while
// compiler_messages.capture is on, the open of source_name is answered with
// handle 127 and its reads, seeks and close are served from the current
// buffer's text; every tool's writes to handles 1 and 2 (and, without
// capture, 0) are shown on the bottom row, and the first pass's standard
// output is parsed into compiler messages. DOS-form names the tool opens
// (C:\SRC\PROG.C) reach their host files through the DOS namespace.
#pragma once

#include <cstdint>

namespace nib {

// Runs the program at host path `path` with argv under the hook and waits.
// The exit code; 255 when the user stopped it at a message or with Ctrl-\;
// -1 when it could not be started.
int run_hooked(const char* path, const char* const* argv);

// The served source's calls, as the hook answers them.
int serve_source_read(char* buf, int n);
// Method 0 from the start, 1 from the reader, 2 from the end; the target
// clamped to 0 .. length (a read at length gives 0 bytes). 0 with the new
// position in *at; -1 for any other method.
int serve_source_seek(int method, std::int64_t offset, std::int64_t* at);

}  // namespace nib
