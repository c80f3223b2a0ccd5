#include "nib/core/emergency_exit.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/platform/console.h"
#include "nib/platform/dos.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/launcher_host.h"
#include "nib/platform/recovery_files.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"

namespace nib {

namespace {

void say(const std::string& text) {
  const std::string line = "nib: " + text + "\n";
  if (::write(2, line.data(), line.size()) < 0) {
    // The terminal may be gone (a hang-up): nothing more to tell.
  }
}

// Writes one buffer's text (as the editor holds it: LF line ends, nothing
// added) into a new recovery file, and says where it went or why it could
// not.
void recover_buffer(const EditBuffer& b, int index) {
  const std::string unnamed = "nib-buffer" + std::to_string(index + 1);
  const std::string what = b.file_name[0] != '\0' ? std::string(b.file_name) : "buffer " + std::to_string(index + 1);
  std::string path;
  const int fd = recovery_create(b.file_name, unnamed.c_str(), &path);
  if (fd < 0) {
    say("the unsaved text of " + what + " could not be written: " + std::strerror(errno));
    return;
  }
  bool ok = true;
  for (const TextChunk* c = b.first_chunk; c != nullptr && ok; c = c->next) {
    ok = recovery_write(fd, c->text, static_cast<std::size_t>(c->length)) != 0;
  }
  if (!recovery_finish(fd) || !ok) {
    say("the unsaved text of " + what + " is only partly in " + path + ": " + std::strerror(errno));
    return;
  }
  say("the unsaved text of " + what + " is in " + path);
}

void on_termination(int signal) { emergency_exit(signal); }

}  // namespace

void install_emergency_exit() {
  termination_handlers_install();
  set_termination_hook(on_termination);
}

void emergency_exit(int signal) {
  // 1. The terminal first: whatever happens next, the shell gets it back.
  remove_handlers();
  display_close();
  // 2. The unsaved text.
  say(std::string("ended by a signal: ") + strsignal(signal));
  for (int i = 0; i < BUFFER_COUNT; ++i) {
    const EditBuffer& b = i == current_index ? current_buffer : buffer_slots[static_cast<std::size_t>(i)];
    if (b.modified && b.first_chunk != nullptr) recover_buffer(b, i);
  }
  // 3. The end the signal asked for, so the parent sees it.
  if (signal == SIGQUIT) {
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
  }
  host_end_by_signal(signal);
}

void report_recovery_files(int argc, const char* const* argv) {
  std::vector<std::string> dirs;
  if (argc > 0) {
    // The arguments are host paths; a +line ends the name.
    for (int i = 0; i < argc; ++i) {
      std::string name = argv[i];
      name.resize(std::min(name.size(), name.find('+')));
      const std::size_t slash = name.find_last_of('/');
      if (slash != std::string::npos) dirs.push_back(slash == 0 ? "/" : name.substr(0, slash));
    }
  } else {
    for (const char* file : settings.buffer_files) {
      const char* slash = std::strrchr(file, '\\');
      if (slash == nullptr) continue;
      const std::string dir(file, static_cast<std::size_t>(slash - file) + 1);
      if (const char* host = dos_host_path(dir.c_str())) dirs.push_back(host);
    }
  }
  const std::vector<std::string> found = recovery_files_in(dirs);
  if (found.empty()) return;
  console_write("Recovery files hold text that an editor ended by a signal had not saved:\n");
  for (const std::string& path : found) console_write(("  " + path + "\n").c_str());
  console_write("Press any key to continue.");
  console_wait_key();
  console_write("\n");
}

}  // namespace nib
