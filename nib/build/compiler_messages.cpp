/*
 * Shows what the tools write and turns the first pass's output into messages tied to source lines.
 * parse_tool_output gathers bytes until a line feed, then end_output_line sorts the line as a
 * caret, a continuation, the start of a message or something else. A message is held back in
 * message_state so that continuations can join it, and a later line of another kind makes
 * show_compiler_message put it up. If the output ends first, the message stays pending. The state
 * lasts between writes, so reset_compile_messages has to run before each pass.
 */
#include "nib/build/compiler_messages.h"

#include <cstring>

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/error_box.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"

namespace nib {

CompilerMessages compiler_messages;

void CompilerMessages::reset() { *this = CompilerMessages{}; }

namespace {

constexpr int kShownLineChars = 79;  // what a compiler message line holds

CompilerMessages& cm = compiler_messages;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Only the length of the table's word is compared, so a longer word with the same beginning also
// matches; is() wants the whole word.
bool begins(const char* word, int id) {
  const char* w = message_text(id);
  return std::strncmp(word, w, std::strlen(w)) == 0;
}

bool is(const char* word, int id) { return std::strcmp(word, message_text(id)) == 0; }

void to_last_row() { move_cursor(0, settings.screen_last_row); }

// Appends `s` to error_text, keeping room for the terminator.
void append_error_text(const char* s) {
  const std::size_t used = std::strlen(cm.error_text.data());
  const std::size_t room = cm.error_text.size() - 1 - used;
  std::strncat(cm.error_text.data(), s, room);
}

void set_compile_line(int kind, const char* text) {
  char cut[kShownLineChars + 1];
  std::strncpy(cut, text, kShownLineChars);
  // strncpy writes no terminator when the text has 79 characters or more.
  cut[kShownLineChars] = '\0';
  set_line_text(kind, cut);
}

// The text of a message start line: after the line number when the line
// names the source being compiled, else the whole line.
const char* message_text_of(const char* line) {
  const std::size_t name_length = std::strlen(cm.source_name);
  if (line[0] != '"' || std::strncmp(line + 1, cm.source_name, name_length) != 0 ||
      std::strncmp(line + 1 + name_length, "\",", 2) != 0)
    return line;
  const char* p = line + 1 + name_length + 1;  // on the comma
  const char* end = line + std::strlen(line);
  // Stops at the terminator, so a line that is cut short gives an empty text instead of a pointer
  // past its end.
  auto skip = [&](std::size_t n) { p = static_cast<std::size_t>(end - p) < n ? end : p + n; };
  skip(1);  // the comma
  skip(1);  // the character after it
  skip(std::strlen(message_text(MSG_WORD_LINE)));
  skip(1);
  while (p < end && *p >= '0' && *p <= '9') ++p;
  skip(1);
  return p;
}

void start_message(const char* line, std::int32_t line_no, bool warning) {
  cm.message_line_no = line_no;
  cm.is_warning = warning;
  const char* text = message_text_of(line);
  if (screen.menubar_mode) {
    cm.error_text[0] = '\0';
    append_error_text(text);
    append_error_text("\n");
  } else {
    set_compile_line(LINE_COMPILE1, text);
    // Emptied because show_compiler_message claims a row for each of these two lines that holds
    // text.
    set_line_text(LINE_COMPILE2, "");
    set_line_text(LINE_COMPILE3, "");
  }
  cm.message_state = 1;
}

void add_continuation(const char* line) {
  if (screen.menubar_mode) {
    // The first continuation follows the line feed that start_message added; the second needs a
    // blank between it and the first.
    if (cm.message_state == 2) append_error_text(" ");
    append_error_text(line);
  } else {
    set_compile_line(cm.message_state == 1 ? LINE_COMPILE2 : LINE_COMPILE3, line);
  }
  // At 3 no more continuations are taken, as there are only three message lines to fill.
  ++cm.message_state;
}

// A whole output line has arrived. 1 when the user stopped at a message.
int end_output_line() {
  scroll_window_up(1);
  to_last_row();
  char line[kOutputLineBytes + 1];
  std::memcpy(line, cm.output_line.data(), cm.output_length);
  line[cm.output_length] = '\0';
  // Emptied before the line is looked at, so whichever return is taken below, the next line starts
  // fresh.
  cm.output_length = 0;
  char words[kOutputWords][kOutputWordChars + 1];
  const int n = split_output_words(line, words);

  // Stays set until the message is shown, so the second continuation may begin with any word.
  if (n > 2 && (begins(words[0], MSG_WORD_HAD) || begins(words[0], MSG_WORD_IT))) cm.continuation = true;
  if (n == 1 && words[0][0] == '^') {
    // The column is the character's index in the line, a tab counting as one. It is kept for the
    // message that follows.
    cm.caret_column = static_cast<std::int32_t>(std::strchr(line, '^') - line);
    return 0;
  }
  if (n > 2 && (cm.message_state == 1 || cm.message_state == 2) && cm.continuation) {
    add_continuation(line);
    return 0;
  }
  // The splitter stops at five words, so 5 here means five or more.
  if (n == 5 && is(words[1], MSG_WORD_LINE)) {
    std::int32_t number = 0;
    // Digits are taken only while the number is below 10000000, so it can reach 99999999 at most
    // and cannot overflow. The colon in "12:" ends the loop.
    for (const char* d = words[2]; *d >= '0' && *d <= '9' && number < 10000000; ++d) number = number * 10 + (*d - '0');
    if (number == 0) return 0;
    if ((is(words[3], MSG_WORD_SYNTAX) || is(words[3], MSG_WORD_LEXICAL) || is(words[3], MSG_WORD_PREPROCESSOR)) &&
        is(words[4], MSG_WORD_ERROR)) {
      start_message(line, number, false);
    } else if (is(words[3], MSG_WORD_WARNING)) {
      start_message(line, number, true);
    }
    return 0;
  }
  if (cm.message_state != 0) {
    cm.continuation = false;
    if (show_compiler_message()) return 1;
    // Showing the message redrew the buffer's text in the window, so it is cleared before more
    // tool output is written there.
    set_attribute(colour(COL_TEXT));
    clear_window();
    to_last_row();
  }
  return 0;
}

}  // namespace

// Characters past the 39th are skipped, so an overlong word still counts as one. Entries from the
// returned count on are left unset, so the count has to be tested before a word is used.
int split_output_words(const char* line, char (*words)[kOutputWordChars + 1]) {
  int n = 0;
  const char* p = line;
  while (n < kOutputWords) {
    while (*p != '\0' && is_blank(*p)) ++p;
    if (*p == '\0') break;
    int k = 0;
    while (*p != '\0' && !is_blank(*p)) {
      if (k < kOutputWordChars) words[n][k++] = *p;
      ++p;
    }
    words[n][k] = '\0';
    ++n;
  }
  return n;
}

void reset_compile_messages() {
  EditBuffer& b = current_buffer;
  cm.source_reader = TextPos{b.first_chunk, b.first_chunk != nullptr ? b.first_chunk->text : nullptr};
  cm.reader_offset = 0;
  cm.output_length = 0;
  cm.message_state = 0;
  cm.message_line_no = 0;
  cm.is_warning = false;
  cm.caret_column = 0;
  cm.continuation = false;
  cm.user_stopped = false;
  cm.error_text[0] = '\0';
}

void show_tool_output(const char* bytes, int n) {
  set_attribute(colour(COL_TEXT));
  for (int i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      scroll_window_up(1);
      to_last_row();
    } else if (c == '\r') {
      to_last_row();
    } else {
      put_char(static_cast<unsigned char>(c));
    }
  }
  display_flush();
}

int parse_tool_output(const char* bytes, int n) {
  set_attribute(colour(COL_TEXT));
  for (int i = 0; i < n; ++i) {
    // The test comes before the byte is looked at, so a line feed right after 256 characters is
    // not seen either, and the longest line parsed has 255.
    if (cm.output_length >= kOutputLineBytes) break;  // a line too long: the rest of the pass is not read
    const char c = bytes[i];
    if (c == '\r') continue;
    if (c != '\n') {
      cm.output_line[cm.output_length++] = c;
      put_char(static_cast<unsigned char>(c));
      continue;
    }
    if (end_output_line()) return 1;
  }
  display_flush();
  return 0;
}

int show_compiler_message() {
  goto_line(cm.message_line_no - 1);
  line_start();
  // Ends early when cursor_right can go no further.
  for (std::int32_t i = 0; i < cm.caret_column && cursor_right(); ++i) {
  }
  cm.caret_column = 0;
  redraw_window();

  int claims[3] = {-1, -1, -1};
  if (screen.menubar_mode) {
    set_error_box(cm.error_text.data());
  } else {
    // Rows are claimed from the last line to the first and released in the opposite order; -1
    // marks a line that claimed none.
    const int kinds[3] = {LINE_COMPILE3, LINE_COMPILE2, LINE_COMPILE1};
    for (int i = 0; i < 3; ++i) {
      if (kinds[i] != LINE_COMPILE1 && line_text[kinds[i]][0] == '\0') continue;
      claims[i] = claim_line(kinds[i]);
    }
  }
  redraw_lines();
  const int key = ask(cm.is_warning ? MSG_STOP_COMPILE : MSG_EMPTY);
  cm.message_state = 0;
  if (!screen.menubar_mode) {
    for (int i = 2; i >= 0; --i) release_line(claims[i]);
    set_line_text(LINE_COMPILE1, "");
    set_line_text(LINE_COMPILE2, "");
    set_line_text(LINE_COMPILE3, "");
  }
  invalidate_reserved_rows();
  redraw_lines();
  // An error stops the compile whatever key was pressed; a warning stops it only on key 27.
  if (!cm.is_warning || key == 27) {
    cm.user_stopped = true;
    return 1;
  }
  cm.is_warning = false;
  return 0;
}

}  // namespace nib
