// The one way out of the editor: close the buffers, save the settings with
// the remembered files, give the screen back, end.
#include <cstdlib>

#include "nib/base/settings.h"
#include "nib/build/launcher.h"
#include "nib/config/settings_file.h"
#include "nib/core/editor.h"
#include "nib/core/headless.h"
#include "nib/files/buffers.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"

namespace nib {
namespace {

// Fills the whole screen with blanks in the normal text attribute.
void clear_screen() {
  set_attribute(colour(COL_TEXT));
  for (int row = 0; row <= settings.screen_last_row; ++row) {
    move_cursor(0, row);
    clear_to_eol();
  }
}

}  // namespace

void exit_editor(int command, int mode) {
  // 1. Every buffer saved or abandoned, files and places recorded.
  if (!close_buffers(command)) {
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
  file_message_row = static_cast<std::uint8_t>(stored_message_row);
  save_settings();
  settings.line_rows[LINE_MESSAGE] = static_cast<std::uint8_t>(stored_message_row);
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
