// The launcher, `nib`: what users type to edit. It makes the communication
// area, starts the editor `nibedit` (found beside it) with the user's
// arguments, and whenever the editor ends asking for a program (Make,
// Configure, or the Debug form) runs that program and starts the editor
// again, with no arguments, so that it reopens the files it remembered.
#include <string>
#include <vector>

#include "nib/base/launcher_area.h"
#include "nib/core/program_info.h"
#include "nib/launcher/command_tail.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_host_names.h"
#include "nib/platform/launcher_host.h"
#include "nib/platform/shared_area.h"

namespace nib {
namespace {

void say(const std::string& text) { host_say(("nib: " + text + "\n").c_str()); }

// The program a command names: through the DOS program search, else the
// system's own program of that name beside the launcher, where the editor
// and qconfig are installed (the same search, in that directory). "" when
// there is none.
std::string find_program(const std::string& name) {
  if (const char* path = dos_find_program(name.c_str())) return path;
  const char* dir = host_program_dir();
  if (dir == nullptr || name.find_first_of("\\/:.") != std::string::npos) return "";
  const std::string beside = dos_path_of_host(dir);
  if (beside.empty()) return "";
  const char* path = dos_find_program((beside + "\\" + name).c_str());
  return path != nullptr ? path : "";
}

// Runs the command in the area: the program name through the DOS program
// search, the other strings joined by blanks into the command tail, which
// the program gets split at blanks. 1 when it ran and ended with exit code
// 0; 0 when it could not be run (after a line on standard error) or failed.
int run_command(const SharedArea& area) {
  std::vector<std::string> strings;
  if (!area_get_command(area.bytes(), area.size(), &strings) || strings.empty()) {
    say("the editor's request is not a command");
    return 0;
  }
  std::vector<std::string> args;
  if (!command_arguments(strings, &args)) {
    say(strings[0] + ": command line longer than 127 characters");
    return 0;
  }
  const std::string program = find_program(strings[0]);
  if (program.empty()) {
    say(strings[0] + ": program not found");
    return 0;
  }
  std::vector<std::string> words{strings[0]};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  const int code = host_run(program.c_str(), argv.data(), nullptr);
  if (code < 0) say(strings[0] + ": cannot be started");
  return code == 0;
}

// The area file is removed on every way out: a return (the area's owner
// removes it), and an ending signal (SIGTERM, SIGHUP: the program running
// has been given the signal and has ended).
[[noreturn]] void end_by_signal(SharedArea& area) {
  area.close();
  host_end_by_signal(host_ending_signal());
}

int launcher_main(int argc, char** argv) {
  if (print_program_info("nib", argc - 1, argv + 1)) return 0;
  host_catch_ending_signals();
  host_ignore_terminal_signals();
  // An editor started from inside another editor's shell gets its own area.
  host_unset_env("NIB_LAUNCHER");
  const char* dir = host_program_dir();
  if (dir == nullptr) {
    say("cannot tell where the editor nibedit is");
    return 1;
  }
  const std::string editor = std::string(dir) + "/nibedit";

  SharedArea area;
  std::string area_env;
  if (area.create(kLauncherAreaBytes)) {
    area_init(area.bytes(), area.size());
    area_env = std::string("NIB_LAUNCHER=") + area.location();
  } else {
    say("cannot make the launcher's area; Make, Debug and Configure are not available");
  }

  std::vector<std::string> args(argv + 1, argv + argc);
  for (;;) {
    std::vector<const char*> editor_argv{"nibedit"};
    for (const std::string& a : args) editor_argv.push_back(a.c_str());
    editor_argv.push_back(nullptr);
    const int code = host_run(editor.c_str(), editor_argv.data(), area_env.empty() ? nullptr : area_env.c_str());
    if (host_ending_signal() != 0) end_by_signal(area);
    if (code < 0) {
      say("cannot start the editor " + editor);
      return 1;
    }
    if (area.bytes() == nullptr || code != 0) return code;
    if (!area.intact()) {
      say(std::string("the launcher's area ") + area.location() + " has been cut short; the editor's request is lost");
      return 1;
    }
    std::uint8_t* bytes = area.bytes();
    const bool request = bytes[LAUNCHER_STATUS_AT] == LAUNCHER_RUN;
    const bool debug_form = bytes[LAUNCHER_STATUS_AT] == LAUNCHER_IDLE && bytes[LAUNCHER_COMMAND_AT] != 0;
    if (!request && !debug_form) return code;
    const int ran = run_command(area);
    if (host_ending_signal() != 0) end_by_signal(area);
    if (!area.intact()) {
      say(std::string("the launcher's area ") + area.location() + " has been cut short");
      return 1;
    }
    bytes[LAUNCHER_STATUS_AT] = ran ? LAUNCHER_IDLE : LAUNCHER_FAILED;
    bytes[LAUNCHER_COMMAND_AT] = 0;
    args.clear();
  }
}

}  // namespace
}  // namespace nib

int main(int argc, char** argv) { return nib::launcher_main(argc, argv); }
