// Messages, errors and questions on the message row.
#include "nib/screen/message.h"

#include <cstdio>

#include "nib/base/command_codes.h"
#include "nib/platform/ascii.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/reserved_rows.h"

namespace nib {

namespace {

constexpr int kEsc = 27;

char* message_buffer() { return line_text[LINE_MESSAGE].data(); }

// Takes the message line afresh for the text now in its buffer and draws
// it. A message still up gives its claim back first, so the row goes back
// to what was there before the first message.
void put_up() {
  release_line(screen.message_claim);
  screen.message_claim = claim_line(LINE_MESSAGE);
  redraw_lines();
}

void let_go() {
  message_buffer()[0] = '\0';
  release_line(screen.message_claim);
  screen.message_claim = -1;
}

}  // namespace

void init_messages() {
  message_buffer()[0] = '\0';
  screen.message_claim = -1;
}

void show_message(int a, int b) {
  std::snprintf(message_buffer(), kLineChars + 1, "%s%s", message_text(a), message_text(b));
  put_up();
}

void show_message_with(int a, const char* s) {
  std::snprintf(message_buffer(), kLineChars + 1, "%s %s", message_text(a), s != nullptr ? s : "");
  put_up();
}

void show_message_text(const char* text) {
  std::snprintf(message_buffer(), kLineChars + 1, "%s", text);
  put_up();
}

void clear_message() {
  let_go();
  restore_message_row();
  redraw_lines();
}

void flash_message(int a) {
  show_message(a, MSG_EMPTY);
  let_go();
}

int show_error(int a) {
  // A pending Ctrl-Break or device error is the one to report.
  if (a != MSG_DEVICE_ERROR && a != MSG_BREAK && check_interrupt()) return 0;
  show_message(a, MSG_PRESS_ESC);
  place_edit_cursor();
  show_cursor();
  beep();
  if (macro_status.playing) key_taps.cancel_playback();
  check_interrupt();
  while (get_input(INPUT_WAIT) != INPUT_CANCEL) {
  }
  clear_message();
  return 0;
}

int show_bad_switch(const char* s) {
  std::snprintf(message_buffer(), kLineChars + 1, "%s %s %s", message_text(MSG_UNKNOWN_SWITCH), s != nullptr ? s : "",
                message_text(MSG_PRESS_ANY_KEY));
  put_up();
  beep();
  show_help(screen.help_topic);
  clear_message();
  return 0;
}

int ask(int a) {
  show_message(a, MSG_PRESS_ANY_KEY);
  beep();
  int answer = 0;
  while (answer == 0) {
    const int v = get_input(INPUT_PROMPT);
    if (v == INPUT_CANCEL) {
      answer = kEsc;
    } else if (v == -CMD_NEWLINE || v == -CMD_NEWLINE_ALT) {
      answer = answer_yes;
    } else if (v < 0) {
      // A command key during playback only stops the macro; ask again.
      if (macro_status.playing) {
        key_taps.cancel_playback();
      } else {
        answer = answer_no;
      }
    } else if (v > 0) {
      answer = ascii_lower(v);
    }
  }
  clear_message();
  return answer;
}

}  // namespace nib
