// The DOS command: the screen handed to the command interpreter and back.
#include "nib/files/dos_command.h"

#include <cstdio>

#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/platform/console.h"
#include "nib/platform/dos.h"
#include "nib/platform/shell_child.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/text/window.h"

namespace nib {

DosCommandState dos_command;

namespace {

constexpr char kDefaultInterpreter[] = "\\COMMAND.COM";

// The display again after the shell: a terminal made too small meanwhile
// is told on the console and waited for, as at start-up it is refused.
void take_screen_back() {
  while (!display_open()) {
    console_write("Make the terminal larger, then press any key.");
    if (console_wait_key() < 0) break;
    console_write("\n");
  }
}

}  // namespace

int run_shell(const char* line, int (*runner)(const char* comspec, const char* line)) {
  const char* interpreter = dos_getenv("COMSPEC");
  if (interpreter == nullptr) interpreter = kDefaultInterpreter;
  set_attribute(colour(COL_TEXT));
  remove_handlers();
  display_close();
  const int ran = runner(interpreter, line);
  char prompt[96];
  std::snprintf(prompt, sizeof prompt, "%s : \a", message_text(MSG_PRESS_ANY_KEY));
  console_write(prompt);
  console_wait_key();
  console_write("\n");
  take_screen_back();
  install_handlers();
  return ran < 0 ? 1 : 0;
}

int system_command() {
  if (prompt_text(MSG_DOS_COMMAND, dos_command.input) < 0) return 0;
  clear_screen();
  invalidate_reserved_rows();
  const int failed = run_shell(dos_command.input);
  redraw_window();
  if (failed != 0) return show_error(MSG_COMMAND_LOAD_ERROR);
  return 1;
}

}  // namespace nib
