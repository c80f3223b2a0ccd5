// qconfig: the configuration program the editor's Configure command has the
// launcher run. It edits NIB.CFG on a full screen: colours with a preview,
// key bindings, margins and sizes, display characters, flags, names and
// paths. Without an argument it edits the file the editor would read.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "nib/base/settings.h"
#include "nib/core/headless.h"
#include "nib/core/program_info.h"
#include "nib/platform/console.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_host_names.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/launcher_host.h"
#include "nib/qconfig/cfg_image.h"
#include "nib/qconfig/qconfig_ui.h"
#include "nib/screen/display.h"

namespace {

constexpr char kUsage[] =
    "Usage: qconfig [file]\n"
    "\n"
    "Edits the editor's settings file on a full screen: colours, key bindings,\n"
    "margins and sizes, display characters, flags, names and paths. Without a\n"
    "file it edits the NIB.CFG the editor reads (the current directory, PATH,\n"
    "then $XDG_CONFIG_HOME/nib), or writes a new one in the current directory.\n"
    "\n"
    "  Tab, Shift Tab   next and previous page\n"
    "  Up, Down         choose a setting;  Enter  change it\n"
    "  Left, Right      colour of a slot's text;  PgUp, PgDn  its background\n"
    "  F3 (Keys page)   press a key, then choose its command; Del unbinds\n"
    "  F2               save;  Esc  leave (asks about unsaved changes)\n"
    "\n"
    "  --help     show this summary and exit\n"
    "  --version  show the version and exit\n";

void say(const std::string& text) { nib::console_write(("qconfig: " + text + "\n").c_str()); }

// SIGTERM, SIGHUP and SIGQUIT, seen at the next key wait: the terminal back
// as it was, the file left as it stands on disk, then the end the signal asked.
[[noreturn]] void on_termination(int signal) {
  nib::display_close();
  if (signal == SIGQUIT) {  // no core file, as the editor
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
  }
  nib::host_end_by_signal(signal);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nib;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      console_write(kUsage);
      return 0;
    }
  }
  if (print_program_info("qconfig", argc - 1, argv + 1)) return 0;
  if (argc > 2) {
    say("one settings file at most; see qconfig --help");
    return 2;
  }
  if (headless_setup() < 0) return 1;
  dos_init();
  const std::string dos_path = argc == 2 ? dos_path_of_host(argv[1]) : std::string();
  if (argc == 2 && dos_path.empty()) {
    say(std::string(argv[1]) + ": cannot be named on this system");
    return 1;
  }
  qconfig::CfgFile file{};
  switch (qconfig::load_cfg(argc == 2 ? dos_path.c_str() : nullptr, &file)) {
    case qconfig::CfgLoad::ok:
      break;
    case qconfig::CfgLoad::wrong_size:
      say(file.shown_path + ": not a settings file of this editor (it must be " +
          std::to_string(kCfgFileBytes) + " bytes); left as it is");
      return 1;
    case qconfig::CfgLoad::wrong_version:
      say(file.shown_path + ": settings of another version (this editor reads version " +
          std::to_string(kSettingsVersion) + "); left as it is");
      return 1;
    case qconfig::CfgLoad::unreadable:
      say(file.shown_path + ": cannot be read");
      return 1;
  }
  // The screen of qconfig itself: 25 rows, whatever the file asks of the editor.
  settings = kDefaultSettings;
  termination_handlers_install();
  set_termination_hook(on_termination);
  if (!display_open()) return 1;
  qconfig::run_qconfig(file);
  headless_dump_screen();
  display_close();
  return 0;
}
