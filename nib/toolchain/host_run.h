// What the tool chain's programs need of the host: DOS names made host
// paths, files copied, and host programs run with their output caught.
#pragma once

#include <string>
#include <vector>

namespace nib::toolchain {

// The host path of the DOS (or host) name of an existing file; "" when
// there is none.
std::string existing_host_path(const std::string& name);
// The host path a new file of that name is made at; "" when its directory
// does not exist.
std::string new_host_path(const std::string& name);

// Copies file `from` to `to` (made or replaced, only the user may write it,
// executable when `from` is). True when done.
bool copy_file(const std::string& from, const std::string& to);

// Runs host program `program` (looked for along the host PATH) with `args`
// in the C locale and waits; its standard output and error, together, in
// *output (when given; else they go to this program's). The exit code, 255
// after a signal, -1 when it could not be started.
int run_host(const std::string& program, const std::vector<std::string>& args, std::string* output);

// Writes `text` to standard output in one write (the editor reads tool
// output a write at a time).
void say(const std::string& text);

}  // namespace nib::toolchain
