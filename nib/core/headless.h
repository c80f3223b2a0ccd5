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
// Key script: one line at a time.
//   * A number (decimal, or hex with 0x), alone on its line, is that KeyCode
//     (0x12D is Alt X).
//   * A line that starts with a double quote gives each character up to the
//     closing quote (or the line's end) as a key.
//   * Any other line is key names, the way the menus show them, separated by
//     blanks: "Alt X", "Shift F7", "Ctrl K B" (Ctrl K, then B), "Esc Enter".
//     A name is one of the key-name table (key_name), the part of a control
//     name before its parenthesis ("Bksp", "Tab", "cr", "Esc"), "Enter" for
//     cr, or a single character standing for itself; at each word the
//     longest run of words that names a key is taken. Case counts. A digit can only start a number: "1" is Ctrl A, so a
//     typed 1 needs quotes.
//   * Blank lines and lines starting with '#' are skipped.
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
