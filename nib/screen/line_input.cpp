// Line input on the prompt line and its small line editor.
//
// The prompt line kind's buffer holds "prompt : input"; the input starts at
// column `col` and is a run of characters followed by zeros up to the end of
// the buffer. The cursor is the cell at col + pos, drawn in a colour of its
// own (the hardware cursor stays at the edit cursor).
#include "nib/screen/line_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "nib/base/command_codes.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"

namespace nib {


namespace {

constexpr int kCmdCancel = -INPUT_CANCEL;  // Esc: the command part of INPUT_CANCEL

constexpr int kNumericMax = 5;

struct Prompt {
  int col;     // input_col: where the input begins, the prompt's length + 3
  int pos;     // input_pos: the cursor within the input, 0 to max
  int max;     // input_max: the longest input
  int insert;  // insert_mode: 1 insert, 0 overtype
  int row;     // prompt_row: the prompt kind's row
};
Prompt in{};

char* buffer() { return line_text[LINE_PROMPT].data(); }
char& at(int pos) { return buffer()[in.col + pos]; }
int input_length() { return static_cast<int>(std::strlen(&at(0))); }

bool is_word(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Moves to the cursor cell in the prompt colour.
void at_cursor_cell() {
  move_cursor(in.col + in.pos, in.row);
  set_attribute(colour(COL_PROMPT));
}

// The cursor cell drawn plainly, as the rest of the input.
void draw_cell_plain() {
  at_cursor_cell();
  put_char(at(in.pos) != '\0' ? static_cast<unsigned char>(at(in.pos)) : ' ');
  set_attribute(colour(COL_TEXT));
}

// The input from the cursor to its end, in the prompt colour.
void redraw_from_cursor() {
  at_cursor_cell();
  draw_text(&at(in.pos));
}

void delete_char() {
  if (at(in.pos) == '\0') return;
  std::memmove(&at(in.pos), &at(in.pos + 1), static_cast<std::size_t>(in.max - in.pos));
  redraw_from_cursor();
  draw_text("  ");
}

// Removes the run at the cursor: letters and digits when it is on one,
// else everything up to the next letter or digit.
void delete_word() {
  if (at(in.pos) == '\0') return;
  const bool word = is_word(at(in.pos));
  int end = in.pos;
  while (at(end) != '\0' && is_word(at(end)) == word) ++end;
  const int length = input_length();
  const int removed = end - in.pos;
  std::memmove(&at(in.pos), &at(end), static_cast<std::size_t>(length - end));
  std::memset(&at(length - removed), 0, static_cast<std::size_t>(removed));
  redraw_from_cursor();
  clear_to_eol();
}

void delete_to_end() {
  const int from = in.col + in.pos;
  std::memset(buffer() + from, 0, static_cast<std::size_t>(kLineChars + 1 - from));
  at_cursor_cell();
  clear_to_eol();
}

void type(int ch, bool numeric) {
  if (in.pos >= in.max) return;
  if (numeric && !(ch >= '0' && ch <= '9')) return;
  const char replaced = at(in.pos);
  at(in.pos) = static_cast<char>(ch);
  at_cursor_cell();
  put_char(ch);
  ++in.pos;
  if (in.insert && in.pos < in.max) {
    std::memmove(&at(in.pos + 1), &at(in.pos), static_cast<std::size_t>(in.max - in.pos - 1));
    at(in.pos) = replaced;
    redraw_from_cursor();
  }
}

// Runs the line editor's command c. false when c is none of them.
bool edit(int c) {
  switch (c) {
    case CMD_BACKSPACE: {
      if (in.pos == 0) break;
      const bool on_char = at(in.pos) != '\0';
      --in.pos;
      if (in.insert || !on_char) delete_char();
      break;
    }
    case CMD_DELETE_CHAR: delete_char(); break;
    case CMD_INSERT_MODE: in.insert = 1; break;
    case CMD_OVERTYPE_MODE: in.insert = 0; break;
    case CMD_TOGGLE_MODE: in.insert = !in.insert; break;
    case CMD_WORD_RIGHT:
      while (at(in.pos) != '\0' && is_word(at(in.pos))) ++in.pos;
      while (at(in.pos) != '\0' && !is_word(at(in.pos))) ++in.pos;
      break;
    case CMD_RIGHT:
      if (at(in.pos) != '\0') ++in.pos;
      break;
    case CMD_WORD_LEFT:
      while (in.pos > 0 && !is_word(at(in.pos - 1))) --in.pos;
      while (in.pos > 0 && is_word(at(in.pos - 1))) --in.pos;
      break;
    case CMD_LEFT:
      if (in.pos > 0) --in.pos;
      break;
    case CMD_DELETE_WORD: delete_word(); break;
    case CMD_DELETE_LINE:
      in.pos = 0;
      delete_to_end();
      break;
    case CMD_DELETE_EOL: delete_to_end(); break;
    case CMD_LINE_START: in.pos = 0; break;
    case CMD_LINE_END: in.pos = input_length(); break;
    default: return false;
  }
  return true;
}

// A command above 61 runs with the prompt open. It may open a prompt of its
// own, which takes the prompt line's state; this one comes back afterwards.
void run_inside(int c) {
  const Prompt saved = in;
  const auto saved_text = line_text[LINE_PROMPT];
  run_command(c);
  in = saved;
  line_text[LINE_PROMPT] = saved_text;
  screen.prompt_active = 1;
  touch_line(LINE_PROMPT);
}

void close_prompt(int claim) {
  line_text[LINE_PROMPT].fill('\0');
  screen.prompt_active = 0;
  release_line(claim);
  redraw_lines();
}

// Keys that choose a buffer or open a menu end the prompt and run after it.
bool closes_prompt(int c) {
  return (c >= CMD_MENU_FILE && c <= CMD_MENU_TEXT) || (c >= CMD_BUFFER_1 && c <= CMD_BUFFER_5);
}

}  // namespace

void draw_prompt_cursor() {
  if (!screen.prompt_active) return;
  move_cursor(in.col + in.pos, in.row);
  const unsigned char c = static_cast<unsigned char>(at(in.pos));
  if (in.insert) {
    set_attribute(colour(COL_CURSOR_INS));
    put_char(c == '\0' || c == ' ' ? '_' : c);
  } else {
    set_attribute(colour(COL_CURSOR_OVR));
    put_char(c == '\0' ? ' ' : c);
  }
  set_attribute(colour(COL_TEXT));
}

int line_input(int a, char* dest, std::size_t size, bool numeric) {
  const int row = settings.line_rows[LINE_PROMPT];
  if (row == kNoRow || size == 0) return -1;
  screen.prompt_active = 1;
  line_text[LINE_PROMPT].fill('\0');

  const char* prompt = message_text(a);
  in.row = row;
  in.col = static_cast<int>(std::strlen(prompt)) + 3;
  if (in.col > kLineChars - 1) in.col = kLineChars - 1;
  in.max = numeric ? kNumericMax : kLineChars - 1 - in.col;
  if (in.max > kLineChars - 1 - in.col) in.max = kLineChars - 1 - in.col;
  if (static_cast<std::size_t>(in.max) > size - 1) in.max = static_cast<int>(size - 1);
  // A default longer than the field is cut in the caller's buffer.
  if (strnlen(dest, size) > static_cast<std::size_t>(in.max)) dest[in.max] = '\0';

  std::snprintf(buffer(), kLineChars + 1, "%s : %s", prompt, dest);
  const int claim = claim_line(LINE_PROMPT);
  in.pos = 0;
  in.insert = 0;
  draw_status_now();
  redraw_lines();

  for (;;) {
    place_edit_cursor();
    show_cursor();
    const int v = get_input(INPUT_PROMPT);
    hide_cursor();
    if (v > 0) {
      type(v, numeric);
      draw_prompt_cursor();
      continue;
    }
    const int c = -v;
    if (c == CMD_NEWLINE || c == CMD_NEWLINE_ALT) {
      const int length = input_length();
      std::memcpy(dest, &at(0), static_cast<std::size_t>(length));
      dest[length] = '\0';
      close_prompt(claim);
      return length;
    }
    if (c == kCmdCancel || closes_prompt(c)) {
      close_prompt(claim);
      if (c != kCmdCancel) defer_input(v);
      return -1;
    }
    draw_cell_plain();
    if (!edit(c) && c > kLastLowCommand) run_inside(c);
    draw_prompt_cursor();
  }
}

int prompt_text(int a, char* dest, std::size_t size) { return line_input(a, dest, size, false); }

int prompt_number(int a, int initial) {
  char field[16] = "";
  if (initial >= 0) std::snprintf(field, sizeof field, "%d", initial);
  if (line_input(a, field, sizeof field, true) <= 0) return -1;
  return std::atoi(field);
}

void prompt_at(int col, int a) {
  flash_message(a);
  move_cursor(col, screen.message_row);
  show_cursor();
}

}  // namespace nib
