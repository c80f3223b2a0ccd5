// The one way out of the editor: close the buffers, save the settings with
// the remembered files, give the screen back, end.
#include <cstdlib>

#include "nib/base/settings.h"
#include "nib/build/launcher.h"
#include "nib/build/tool_requests.h"
#include "nib/config/settings_file.h"
#include "nib/core/editor.h"
#include "nib/core/headless.h"
#include "nib/files/buffers.h"
#include "nib/files/file_io.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/status_line.h"
#include "nib/text/window.h"

namespace nib {
namespace {

void show_buffer() {
  redraw_window();
  update_status();
}

// The tool request some commands start with. 1 to go on, 0 to stop.
int request_tool(int command) {
  switch (command) {
    case CMD_SAVE_EXIT:
      return save_buffer(1);
    case CMD_CONFIGURE:
      if (launcher_request(MSG_QCONFIG, "") != 0) return 0;
      show_buffer();
      return 1;
    case CMD_MAKE:
      if (make_request() != 0) return 0;
      show_buffer();
      return 1;
    case CMD_SAVE_ALL:
    case CMD_EXIT:
    case CMD_DEBUG:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int close_for_exit(int command) {
  if (!request_tool(command) || !close_buffers(command)) return 0;
  // Debug asks for the debugger run once the buffers are closed.
  return command != CMD_DEBUG || debug_request() == 0 ? 1 : 0;
}

void exit_editor(int command, int mode) {
  // 1. Every buffer saved or abandoned, files and places recorded.
  if (!close_for_exit(command)) {
    // Make and Configure wrote their request before the buffer questions.
    if (command == CMD_MAKE || command == CMD_CONFIGURE) launcher_withdraw();
    return;
  }
  if (command == CMD_SAVE_ALL) return;
  // 2-3. Key logs closed; the settings saved (a failure has been shown).
  key_taps.close_key_logs();
  // The file gets the message kind's own row, while the run's row stays in
  // force: a failure to write the file is shown there, where it is seen,
  // and waits for its key before the editor ends.
  config_state.file_message_row = static_cast<std::uint8_t>(core_state.stored_message_row);
  save_settings();
  settings.line_rows[LINE_MESSAGE] = static_cast<std::uint8_t>(core_state.stored_message_row);
  headless_dump_screen();
  // 4. The screen; closing the display also puts the cursor shape back. A
  // program the launcher runs next (Make, Configure) needs the terminal back
  // as much as the shell does, so the display is closed in every mode.
  if (mode == EXIT_TO_DOS || mode == EXIT_FOR_MAKE) clear_screen();
  display_close();
  // 5-6.
  remove_handlers();
  std::exit(kExitNormal);
}

int exit_command(int code) {
  const int mode = code == CMD_CONFIGURE ? EXIT_FOR_CONFIGURE : code == CMD_MAKE ? EXIT_FOR_MAKE : EXIT_TO_DOS;
  exit_editor(code, mode);
  return code == CMD_SAVE_ALL ? 1 : 0;  // only Save all comes back after doing its work
}

}  // namespace nib
