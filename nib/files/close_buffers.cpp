// Closing every buffer before the editor ends or hands over to a tool:
// remember each file and cursor place, then save, abandon or keep each
// buffer as the user answers.
#include "nib/base/settings.h"
#include "nib/files/buffers.h"
#include "nib/files/file_io.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/status_line.h"
#include "nib/text/window.h"

namespace nib {

namespace {

void show_buffer() {
  redraw_window();
  update_status();
}

enum class Answer { saved, abandoned, stop };

// Question 20 for the current buffer: q abandons it, y saves it, anything
// else (or a failed save) stops the closing.
Answer save_or_abandon(int clear_after) {
  int key = ask(MSG_SAVE_OR_ABANDON);
  if (key == answer_quit) {
    abandon_buffer();
    return Answer::abandoned;
  }
  if (key == answer_yes && save_buffer(clear_after)) return Answer::saved;
  return Answer::stop;
}

}  // namespace

int close_buffers(int command) {
  const bool debug = command == CMD_DEBUG;

  const int last = current_index;
  settings.last_buffer = static_cast<std::int16_t>(last);
  for (int i = 0; i < BUFFER_COUNT; ++i) {
    select_buffer(i);
    record_buffer(i);
  }
  select_buffer(last);

  // Debug keeps the current buffer's text for the debugger run.
  if (current_buffer.modified) {
    Answer answer = save_or_abandon(debug ? 0 : 1);
    if (answer == Answer::stop || (debug && answer == Answer::abandoned)) return 0;
  }

  screen.menu_depth = 0;
  for (int i = 0; i < BUFFER_COUNT; ++i) {
    if (i == last) continue;
    select_buffer(i);
    if (current_buffer.length == 0 || !current_buffer.modified) {
      abandon_buffer();
      continue;
    }
    show_buffer();
    if (command == CMD_SAVE_EXIT) return 0;
    Answer answer = save_or_abandon(1);
    if (answer == Answer::stop) return 0;
    if (debug && answer == Answer::abandoned) break;  // the buffers after it keep their text
  }

  if (debug) {
    select_buffer(last);
    redraw_window();
    screen.menu_depth = 0;
    update_status();
    return 1;
  }
  if (command != CMD_EXIT) {
    select_buffer(last);
    redraw_window();
  }
  return 1;
}

}  // namespace nib
