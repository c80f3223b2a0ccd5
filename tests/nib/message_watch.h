// Tests of code that shows messages and asks questions: the headless screen
// as start-up leaves it for messages, and an answer for every key the editor
// waits for. The scripted keys come first; with none left the answer is
// chosen from what the message row shows at that moment, and the dialogue is
// noted in the stand-in log as the user would have seen it:
//   an error waiting for Esc ("... : Press Esc ")   Esc;  "error <id>"
//   a question ("... : Press any key ")              the next scripted answer
//                                                    (Esc after the last one);
//                                                    "ask <id> <buffer 1-5>"
//   anything else                                    the test stops
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nib/platform/keycode.h"

namespace nib::test {

// Starts answering, with empty scripts and an empty log (for tests whose
// code opens the screen itself).
void watch_messages();
// Opens the 80x25 headless screen with the default settings but for the
// message kind on row 1 and messages drawn on row 2 (as start-up leaves
// them), no line kind owning a row, no message up, the hooks installed as
// start-up installs them, and starts answering.
void open_message_screen();
// Closes the screen and forgets the scripts.
void close_message_screen();

// The answers the next questions get, in order.
void ask_script(const std::vector<int>& answers);
// The keys the next other waits get, in order.
void key_script(const std::vector<KeyCode>& keys);

// Row `row` of the screen as the editor drew it, trailing blanks dropped.
std::string screen_text(int row);
// The text on the message row at the last wait that was answered.
const std::string& last_waiting_message();
// The screen's cells at each wait answered so far (80 words a row).
const std::vector<std::vector<std::uint16_t>>& screens_at_waits();
// The character of a cell of screens_at_waits()[wait], and its attribute.
char char_at(int wait, int row, int col);
int attribute_at(int wait, int row, int col);

}  // namespace nib::test
