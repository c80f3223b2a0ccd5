// The console before the screen is taken over (and after it is given back):
// plain text to standard output and one key from the terminal.
#pragma once

namespace nib {

// Writes `text` to standard output as it is (a "\n" ends a line). Answers 1,
// or 0 when the output is gone (nothing more can be told to the user).
int console_write(const char* text);

// Waits for one key on the terminal, without echo and without waiting for
// Enter. Answers the first byte of the key (a key's escape sequence is read
// whole), or -1 when standard input has ended or is unreadable.
int console_wait_key();

}  // namespace nib
