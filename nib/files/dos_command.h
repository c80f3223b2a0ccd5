// The DOS command and printing: a command line run through the command
// interpreter with the screen handed back for its duration, and part of the
// buffer sent to the printer device or file the settings name.
#pragma once

#include <cstdint>

#include "nib/platform/shell_child.h"

namespace nib {

struct DosCommandState {
  char input[80] = {};  // the "DOS Command" prompt's field, kept between uses
  void reset() { *this = DosCommandState{}; }
};
extern DosCommandState dos_command;

// Runs `line` through the interpreter COMSPEC names ("\COMMAND.COM" when it
// is not set), from exactly that path, with the tail "/C line"; an empty
// line starts the interactive interpreter. The screen is given back to the
// shell (normal text colour set, break handlers and mouse off, display
// closed) and, after " : Press any key  : " and one key on the console,
// taken again (display reopened, handlers on); the caller redraws it. 0 when
// the interpreter ran, nonzero when it could not be started (nothing told).
// `runner` starts the interpreter: the DOS command's runs the line exactly
// as typed; Compile's names the built program by its host path.
int run_shell(const char* line, int (*runner)(const char* comspec, const char* line) = host_run_shell);

// CMD_SYSTEM: asks "DOS Command" (Esc ends; an empty answer is the
// interactive shell), clears the screen, runs it through run_shell and
// redraws the window; message 27 "COMMAND LOAD ERROR" when the interpreter
// could not be started. 1 after running, 0 when cancelled or failed.
int system_command();

// The printer stream: printer_name opened on the first print and kept open
// until the program ends, or until a write to it fails.
struct PrinterState {
  int handle = -1;  // the open printer, -1 none
  // Closes the printer (what the program's end does).
  void reset();
};
extern PrinterState printer;

// Prints the n characters from the cursor (fewer at the end of the text):
// tabs as spaces to the next multiple of tab_width counted from the first
// character printed, each line end as CR LF. Opens printer_name for
// appending when the printer is not open (message 42 "Cannot open printer
// file" when it cannot be, and nothing printed). Stops when check_interrupt
// reports; what was written stays written. The output is flushed at the
// end. 1 when all of it went out; 0 after a message: 42, 39 or 86 from the
// interrupt check, or 12 "Write error - disk may be full" for a write or
// flush that failed, which also closes the printer so that the next print
// opens it again.
int print_range(std::int32_t n);

}  // namespace nib
