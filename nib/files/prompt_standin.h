// STAND-IN for line input (replaced whole by the prompt line's own code):
// prompt_text gives the answers a test scripted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nib {

// Edits a line after prompt message a; dest holds `size` bytes and the
// default. The length of the answer, or -1 for Esc.
int prompt_text(int a, char* dest, std::size_t size);
template <std::size_t N>
int prompt_text(int a, char (&dest)[N]) {
  return prompt_text(a, dest, N);
}

// Test hook: the answers the next prompts give, in order ("\x1b" is Esc);
// after the last one every prompt is left with Esc. Each prompt notes
// "prompt <a> <default>".
void prompt_script(const std::vector<std::string>& answers);

}  // namespace nib
