// The tools' console output and the compiler's messages: what a tool writes
// to its standard handles is shown on the bottom row of the text window;
// while the first pass runs (capture) its standard output is also read line
// by line, and each error or warning moves the cursor to the line (and
// column) it names, is shown, and lets the user stop the compile.
//
// Message lines: `"NAME", line N: Syntax error: text` (also "Lexical" and
// "Preprocessor" errors) or `..., line N: Warning: text`, at least five
// words; a line of blanks and one `^` before it gives the column; a line of
// three or more words beginning "Had" or "It" right after it continues it.
#pragma once

#include <array>
#include <cstdint>

#include "nib/base/text_records.h"

namespace nib {

constexpr int kOutputLineBytes = 256;
constexpr int kErrorTextBytes = 400;
constexpr int kOutputWordChars = 39;
constexpr int kOutputWords = 5;

struct CompilerMessages {
  bool capture = false;                 // the first pass runs: serve its source, parse its output
  TextPos source_reader{};              // the next character the pass reads
  std::int32_t reader_offset = 0;       // its offset
  std::array<char, kOutputLineBytes + 1> output_line{};  // the standard-output line being collected
  int output_length = 0;                // 0 .. 256; 256: parsing has ended for this pass
  int message_state = 0;                // 0 none pending; 1 a message; 2, 3 with one, two continuations
  std::int32_t message_line_no = 0;     // 1-based line of the pending message
  bool is_warning = false;
  std::int32_t caret_column = 0;        // from a preceding `^` line, 0 when none
  bool continuation = false;            // a "Had"/"It" line allows continuations
  bool user_stopped = false;            // the user was shown a message and stopped
  std::array<char, kErrorTextBytes> error_text{};  // the message for the error box (menu-bar mode)
  char source_name[80] = {};            // the name the first pass opens for the buffer's text

  void reset();  // as at start-up: nothing pending, capture off
};
extern CompilerMessages compiler_messages;

// Before the first pass: the reader at the buffer's first character, no
// message pending or shown, nothing stopped (capture stays as it is).
void reset_compile_messages();

// Shows tool output at the cursor on the bottom row: LF scrolls the text
// window up one line, CR goes to column 0, other bytes are written.
void show_tool_output(const char* bytes, int n);

// Reads n bytes of the first pass's standard output. 1 when the user
// chose to stop at a message (the pass is to end at once, this write
// dropped); 0 to go on.
int parse_tool_output(const char* bytes, int n);

// Shows the pending message with the cursor on its line and asks; 1 when
// the compile is to stop, 0 to go on.
int show_compiler_message();

// The words of an output line as the parser splits them (at most five, each
// cut to 39 characters); the count. For tests.
int split_output_words(const char* line, char (*words)[kOutputWordChars + 1]);

}  // namespace nib
