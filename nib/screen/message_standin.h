// STAND-IN test hooks of the message routines (nib/screen/message_standin.cpp).
#pragma once

#include <initializer_list>

namespace nib {

// The answers the next calls of `ask` give, in order; after the last one
// `ask` answers 27 (Esc). Each call notes "ask <id> <buffer>"; show_error
// notes "error <id>" and show_message "message <a> <b>".
void ask_script(std::initializer_list<int> answers);

}  // namespace nib
