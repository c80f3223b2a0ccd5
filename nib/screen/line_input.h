// Line input on the prompt line: a prompt text, " : ", and an input field
// edited with its own small line editor, driven by the same command codes
// as the text (left, right, word moves, deletes, insert and overtype).
#pragma once

#include <cstddef>
#include <cstdint>

#include "nib/screen/screen_state.h"

namespace nib {

// Edits a line after prompt message a and copies it to dest, which holds
// `size` bytes (at least 1) and the default on entry. A default longer than
// the field is cut in dest itself before it is shown. numeric: at most 5
// digits. Every prompt opens in overtype mode with the cursor on the
// default's first character. A command key above 61 runs and input goes on;
// a buffer or menu key closes the prompt as Esc does and runs afterwards.
// Returns the length of the result (Enter), or -1 on Esc (dest unchanged)
// or when the prompt line kind has no row (nothing shown).
int line_input(int a, char* dest, std::size_t size, bool numeric);

// line_input in text mode.
int prompt_text(int a, char* dest, std::size_t size);
template <std::size_t N>
int prompt_text(int a, char (&dest)[N]) {
  return prompt_text(a, dest, N);
}

// A number after prompt a: the field starts with `initial` in decimal, or
// empty when it is negative. The value typed; -1 after Esc or an empty field.
int prompt_number(int a, int initial);

// Shows message a without holding the message line (as flash_message) and
// puts the hardware cursor, shown, at column `col` of the message row.
void prompt_at(int col, int a);

// Draws the open prompt's cursor cell (the redraw of the prompt line does).
void draw_prompt_cursor();

}  // namespace nib
