// Messages and questions on the message row. Every text is addressed by its
// number in the message table (0 to 97).
#pragma once

namespace nib {

// Message numbers used by the text store and the edit buffers.
constexpr int MSG_TOO_MANY_FILES = 13;    // "Trying to edit too many files"
constexpr int MSG_NO_ROOM = 18;           // "No more room for text buffer"
constexpr int MSG_CONFIRM_ABANDON = 19;   // "Buffer changed - y to confirm"
constexpr int MSG_SAVE_OR_ABANDON = 20;   // "Buffer changed - y to save (q to abandon changes)"
constexpr int MSG_COMPARE_ITSELF = 25;    // "Cannot compare buffer with itself"

// The answer letters `ask` results are compared with (besides 27, Esc).
constexpr int answer_yes = 'y';
constexpr int answer_quit = 'q';
constexpr int answer_no = 'n';

// Shows message a followed by message b; it stays until clear_message.
void show_message(int a, int b);

// Empties the message line and restores the row it covered.
void clear_message();

// Shows message a with " : Press Esc ", beeps and waits for Esc (an
// interrupt report takes precedence). Returns 0.
int show_error(int a);

// Shows message a with " : Press any key ", beeps and reads one key: 27 for
// Esc or an interrupt, answer_yes for Enter, answer_no for another command
// key, else the character, lower-cased.
int ask(int a);

}  // namespace nib
