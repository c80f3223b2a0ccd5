// What the launcher program needs of the host beyond the DOS services: where
// it was started from, its own messages, and running a program and waiting
// for it.
#pragma once

namespace nib {

// The host directory of the running program (no trailing '/'), or null when
// the host cannot tell.
const char* host_program_dir();

// Writes `text` to standard error (the launcher's own messages).
void host_say(const char* text);

// From now on the terminal's interrupt and quit keys do not end this
// process; the programs it runs still get them (they stop the child, and the
// launcher carries on).
void host_ignore_terminal_signals();

// From now on SIGTERM and SIGHUP do not end this process at once: they are
// recorded (host_ending_signal), a program host_run waits for gets the same
// signal, and the caller ends after cleaning up (host_end_by_signal).
void host_catch_ending_signals();
int host_ending_signal();  // the signal received, 0 when none
// Ends the process by `signal` with its default action. Never returns.
[[noreturn]] void host_end_by_signal(int signal);

// Removes the variable from the environment that programs started from now
// on inherit.
void host_unset_env(const char* name);

// Runs the program at host path `path` with arguments argv (argv[0] is the
// name it is given; the list ends with null), adding `extra_env` ("NAME=value",
// or null) to its environment, and waits for it to end. The program's exit
// code (255 when a signal ended it), or -1 when it could not be started
// (nothing is told). An ending signal received meanwhile is passed on to the
// program, and the wait goes on until it has ended.
int host_run(const char* path, const char* const* argv, const char* extra_env);

}  // namespace nib
