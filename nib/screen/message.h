// Messages and questions on the message row. Every text is addressed by its
// number in the message table (message_table.h). A message is drawn on
// message_row over whatever is there and the cells it covered come back when
// it is cleared; the message line kind holds it meanwhile (reserved_rows.h).
#pragma once

#include <cstdint>

#include "nib/base/message_table.h"
#include "nib/screen/screen_state.h"

namespace nib {

// The answer letters `ask` results are compared with (besides 27, Esc).
constexpr int answer_yes = 'y';
constexpr int answer_quit = 'q';
constexpr int answer_no = 'n';

// The claim held on the message line kind while a message is up, or -1:
// screen.message_claim (nib/screen/screen_state.h).

// No message up, nothing claimed (start-up).
void init_messages();

// Shows message a followed directly by message b; it stays until
// clear_message.
void show_message(int a, int b);

// Shows message a, a blank and `s` ("Loading file " and a name); it stays
// until clear_message. No wait.
void show_message_with(int a, const char* s);

// Shows `text`, a note of the host layer's that the message table does not
// hold, the way show_message_with shows its message; no wait.
void show_message_text(const char* text);

// Empties the message line, gives its row back and restores the cells the
// message covered.
void clear_message();

// Shows message a and lets go of the line at once: the text stays on the
// screen until something draws over it.
void flash_message(int a);

// Shows message a with " : Press Esc ", beeps and waits for Esc (or an
// interrupt); a macro being played back stops. A pending Ctrl-Break or
// critical error is reported instead (messages 39 and 86 excepted). The
// message is gone afterwards. Returns 0.
int show_error(int a);

// "Unknown switch : " s " : Press any key ", a beep, then the help viewer at
// the current command's topic; the message is gone afterwards. Returns 0.
int show_bad_switch(const char* s);

// Shows message a with " : Press any key ", beeps and reads one answer: 27
// for Esc or an interrupt, answer_yes for Enter, answer_no for any other
// command key (one that only stops a macro being played back is read
// again), else the character typed, an upper-case letter lowered. The
// message is gone afterwards.
int ask(int a);

}  // namespace nib
