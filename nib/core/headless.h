// The headless mode that tests drive the whole editor through: the display
// driver's in-memory screen and a scripted key queue instead of the
// terminal.
//
//   NIB_HEADLESS=keys        the DOS path of a key script; its keys are all
//                            the keyboard gives (running out stops the editor
//                            with a message)
//   NIB_HEADLESS_SCREEN=out  when the editor ends, the screen it shows is
//                            appended to this DOS path as text
//
// Key script: one key per line. A number (decimal, or hex with 0x) is that
// KeyCode (0x12D is Alt X); a line that starts with a double quote gives each
// character up to the closing quote (or the line's end) as a key; blank
// lines and lines starting with '#' are skipped.
//
// Screen text: one line per screen row, characters as their code page 437
// bytes, trailing blanks dropped, then a line "----".
#pragma once

namespace nib {

// Chooses the headless backend and queues the script's keys when
// NIB_HEADLESS is set. 1 headless; 0 not asked for; -1 the key script
// could not be read or holds a line that is no key (the console says which).
int headless_setup();

// Appends the screen to NIB_HEADLESS_SCREEN when headless mode is on and
// the variable is set; otherwise does nothing.
void headless_dump_screen();

}  // namespace nib
