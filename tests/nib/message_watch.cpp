/*
 * Stands in for the user at the headless screen, so that code which shows a message and waits for
 * a key can run in a test. watch_messages() hands answer() to headless_on_starve(); each call
 * records the message row and a copy of the screen, then returns a scripted key or one picked by
 * the message shown. Scripts must be loaded after open_message_screen() or watch_messages(), as
 * both clear them.
 */
#include "tests/nib/message_watch.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/files/dos_command.h"
#include "tests/nib/standin_log.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"

namespace nib::test {
namespace {

std::deque<int> answers;
std::deque<KeyCode> keys;
std::string waiting;
std::vector<std::vector<std::uint16_t>> screens;

// The message whose text, followed by `suffix`, starts `row`: its number,
// or -1.
int message_shown(const std::string& row, int suffix) {
  std::string tail = message_text(suffix);
  tail.erase(tail.find_last_not_of(' ') + 1);  // the row's trailing blanks are dropped
  int found = -1;
  std::size_t longest = 0;
  for (int id = 1; id < kMessageCount; ++id) {
    const std::string text = message_text(id);
    // The longest match wins, since one message may begin with another's text; at equal length the
    // higher number does.
    if (text.empty() || text.size() < longest) continue;
    if (row.rfind(text + tail, 0) == 0) {
      found = id;
      longest = text.size();
    }
  }
  return found;
}

// Scripted keys go first, whatever the row shows. Otherwise an error gets Esc (27) and uses up no
// answer, while a question takes the next answer, or Esc when none is left.
KeyCode answer() {
  waiting = screen_text(screen.message_row);
  screens.emplace_back(screen_cells, screen_cells + (settings.screen_last_row + 1) * kScreenCols);
  if (!keys.empty()) {
    const KeyCode key = keys.front();
    keys.pop_front();
    return key;
  }
  if (int id = message_shown(waiting, MSG_PRESS_ESC); id >= 0) {
    standin_note("error " + std::to_string(id));
    return 27;
  }
  if (int id = message_shown(waiting, MSG_PRESS_ANY_KEY); id >= 0) {
    standin_note_here("ask " + std::to_string(id));
    int key = 27;
    if (!answers.empty()) {
      key = answers.front();
      answers.pop_front();
    }
    return static_cast<KeyCode>(key);
  }
  std::fprintf(stderr, "message_watch: a key was awaited with \"%s\" on the message row and no key left\n",
               waiting.c_str());
  std::abort();
}

}  // namespace

void open_message_screen() {
  display_close();
  settings = kDefaultSettings;
  install_hooks();  // commands, the text window and the stand-ins' taps reached as in the editor
  video_use(&headless_video);
  headless_reset();
  display_open();
  reset_editor_state();
  // These must follow the copy of the defaults above, which would overwrite them.
  settings.reserved_rows = 2;
  settings.line_rows[LINE_MESSAGE] = 1;
  screen.message_row = 2;
  init_reserved_rows();
  init_messages();
  watch_messages();
}

void watch_messages() {
  answers.clear();
  keys.clear();
  waiting.clear();
  screens.clear();
  standin_log().clear();
  headless_on_starve(answer);
}

// The last waiting message is kept, and stays readable until the next watch_messages().
void close_message_screen() {
  display_close();
  printer.reset();  // the printer file closed, as at the program's end
  headless_reset();
  answers.clear();
  keys.clear();
  screens.clear();
}

void ask_script(const std::vector<int>& script) { answers.assign(script.begin(), script.end()); }
void key_script(const std::vector<KeyCode>& script) { keys.assign(script.begin(), script.end()); }

std::string screen_text(int row) {
  std::string text;
  for (int c = 0; c < kScreenCols; ++c) text += static_cast<char>(screen_cells[row * kScreenCols + c] & 0xFF);
  // On a blank row npos + 1 wraps to 0, giving an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

const std::string& last_waiting_message() { return waiting; }
const std::vector<std::vector<std::uint16_t>>& screens_at_waits() { return screens; }
// A cell holds its character in the low byte and its attribute in the high one: 0x1F41 gives 'A'
// here and 0x1F below. A wait that was not recorded throws std::out_of_range.
char char_at(int wait, int row, int col) { return static_cast<char>(screens.at(wait).at(row * kScreenCols + col) & 0xFF); }
int attribute_at(int wait, int row, int col) { return screens.at(wait).at(row * kScreenCols + col) >> 8; }

}  // namespace nib::test
