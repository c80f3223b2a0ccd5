// The way out when a signal ends the editor (SIGTERM, SIGHUP when the
// terminal closes, SIGQUIT): the terminal given back as it was, then the text
// of every modified buffer in a recovery file (recovery_files.h), then the
// end. And at start-up, the list of the recovery files earlier runs left.
#pragma once

namespace nib {

// Installs the signal handlers and makes emergency_exit the hook that runs,
// outside them, at the next key wait or break poll. First thing at start-up.
void install_emergency_exit();

// Gives the terminal back (mouse reporting off, raw mode off, the shell's
// screen back), writes each modified buffer to a new recovery file, says on
// standard error where each went (or why one could not be written), and ends
// the process by `signal` with its default action (no core file for
// SIGQUIT). Never returns.
[[noreturn]] void emergency_exit(int signal);

// Lists on the console the recovery files lying beside the files this start
// will load (the arguments, else the remembered files), in the working
// directory and in $HOME, and waits for a key; does nothing when there are
// none. Before the screen is taken over.
void report_recovery_files(int argc, const char* const* argv);

}  // namespace nib
