// The command interpreter as a child program: what COMSPEC names, given the
// tail "/C line" or none, run on the host as `shell -c line` or as the
// interactive shell, on the terminal the editor has given back.
#pragma once

namespace nib {

// Runs the interpreter at DOS path `comspec` (exactly that file: no PATH
// search) with `line` as its command, or interactively when `line` is
// empty, and waits until it ends. Meanwhile the terminal's interrupt and
// quit keys reach only the child: this process ignores SIGINT and SIGQUIT
// until it is back (its own handlers, if any, are kept and put back). The
// child starts with its signals at their defaults and none blocked, and with
// the host's environment. The child's exit code (255 when a signal ended
// it), or -1 when it could not be started: `comspec` names no executable
// file, or the host refused.
int host_run_shell(const char* comspec, const char* line);

}  // namespace nib
