/*
 * Gathers what the user wants run and passes it to the launcher as a command. Both requests look
 * for a launcher before they prompt, and a cancelled prompt ends them before anything is written.
 * Make's sends one argument string through launcher_request, which also sets the run status;
 * Debug's builds a list of separate words and leaves the status alone.
 */
#include "nib/build/tool_requests.h"

#include <cstdio>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/build/compile.h"
#include "nib/build/compiler_flags.h"
#include "nib/build/launcher.h"
#include "nib/files/file_names.h"
#include "nib/platform/dos.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"

namespace nib {

ToolRequests tool_requests{make_launcher_request, debug_launcher_request};

namespace {

constexpr std::size_t kMakefileNameMax = 13;  // characters of the name looked for

// Runs of blanks give no empty words, and the closing NUL ends the last one: "-a  -b" gives "-a"
// and "-b".
std::vector<std::string> words_of(const char* s) {
  std::vector<std::string> words;
  std::string w;
  for (const char* p = s;; ++p) {
    if (*p == '\0' || *p == ' ' || *p == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
      if (*p == '\0') break;
    } else {
      w += *p;
    }
  }
  return words;
}

bool exists(const std::string& path) { return dos_get_attrib(path.c_str()) >= 0; }

}  // namespace

int make_launcher_request() {
  if (!launcher_present()) return show_error(MSG_NO_LAUNCHER) - 1;
  if (prompt_text(MSG_MAKEFILE, settings.makefile_name) < 0) return -1;
  std::string args = std::string("-f") + settings.makefile_name;
  std::string name = settings.makefile_name;
  // Only the part before the first space is looked for; args keeps the whole answer.
  name = name.substr(0, name.find(' '));
  if (name.size() > kMakefileNameMax) name.resize(kMakefileNameMax);
  // Without that file MAKE is still requested, but with no -f argument.
  if (name.empty() || !exists(name)) args.clear();
  return launcher_request(MSG_MAKE, args.c_str());
}

int debug_launcher_request() {
  if (!launcher_present()) return show_error(MSG_NO_LAUNCHER) - 1;
  if (source_class_of_buffer() >= 2 && !build_state.make_only) return show_error(MSG_NOT_SOURCE) - 1;
  char flags[80];
  // The prompt edits a copy, so cancelling it leaves the stored flags unchanged.
  std::snprintf(flags, sizeof flags, "%s", build_state.debugger_flags.c_str());
  if (prompt_text(MSG_DEBUGGER_FLAGS, flags) < 0) return -1;
  build_state.debugger_flags = flags;
  if (prompt_text(MSG_PROGRAM_PARAMETERS, build_state.program_params) < 0) return -1;
  show_message(MSG_FINDING_DEBUG, MSG_EMPTY);
  const SplitPath sp = split_path(current_buffer.file_name);
  const std::string program = std::string(sp.dir) + sp.base;
  std::vector<std::string> strings{message_text(MSG_QDBX)};
  for (const std::string& w : words_of(flags)) strings.push_back(w);
  // With neither file present the program's parameters are left out too.
  if (exists(program + ".exe") || exists(program + ".com")) {
    strings.push_back(program);
    for (const std::string& w : words_of(build_state.program_params)) strings.push_back(w);
  }
  // These pointers borrow from strings, which must stay unchanged until the command is written.
  std::vector<const char*> list;
  for (const std::string& s : strings) list.push_back(s.c_str());
  const int result = launcher_write_command(list.data(), static_cast<int>(list.size()));
  clear_message();
  return result;
}

}  // namespace nib
