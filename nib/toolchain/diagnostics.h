// The host C and C++ compiler's diagnostics as the editor reads compiler
// messages: for each error or warning about the source, an empty line
// (which ends and shows the message before it), the source line, a line of blanks
// and a `^` under the column, then `"NAME", line N: Syntax error: text` or
// `"NAME", line N: Warning: text`; notes follow as continuation lines
// (`It: note: ...`). Diagnostics about other files keep their own name.
// Every line is at most 255 characters.
#pragma once

#include <string>
#include <vector>

namespace nib::toolchain {

constexpr std::size_t kMessageLineMax = 255;

// `output`: the host compiler's diagnostics (plain form: "file:line:col:
// kind: text"); `host_name`: the name it gives the source; `dos_name`: the
// name the source was opened by; `source`: its text, for the echoed lines.
std::vector<std::string> translate_diagnostics(const std::string& output, const std::string& host_name,
                                               const std::string& dos_name, const std::string& source);

}  // namespace nib::toolchain
