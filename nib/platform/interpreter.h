// The command interpreter COMSPEC names, as DOS ran it with the tail
// "/C line": the host shell runs `line` (`shell -c line`), with the
// terminal; an empty line gives the interactive shell.
#pragma once

namespace nib {

// Runs `line` through the interpreter at DOS path `comspec` (taken as it
// is, no PATH search) and waits. The line's first word, when it is a DOS
// name with a drive or a backslash and the DOS program search finds it
// (C:\SRC\PROG finds PROG.exe), is given to the shell as that program's
// host path, quoted; the rest of the line is the shell's. The exit code
// (255 after a signal), or -1 when the interpreter cannot be started.
int run_interpreter(const char* comspec, const char* line);

}  // namespace nib
