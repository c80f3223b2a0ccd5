/*
 * Drives the menus without a terminal: when the headless keyboard runs dry it calls answer(),
 * which records the screen and then hands over the next scripted step as a key or a mouse report.
 * The script, the recorded waits and the count of spare answers are file-level state, shared by
 * that callback and the static methods of the fixture and cleared in SetUp. A test calls start()
 * to draw the editor, runs a script, then reads the recorded cells back as text or attributes.
 */
#include "tests/nib/menus/menu_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/menus/menu.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/mouse_driver.h"
#include "nib/platform/term_keys.h"
#include "nib/platform/video.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"
#include "nib/text/window.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

// SGR adds 32 for motion and uses 3 for no button, so a bare movement is reported as 35.
constexpr int kMotion = 32 + 3;  // SGR: the pointer moved with no button held
constexpr int kSpareEsc = 20;    // Escs answered after the script ran out, before giving up

std::deque<Step> steps;
std::vector<Wait> noted;
int spare = 0;

KeyCode answer() {
  // The cells are copied before the step is taken, so wait 0 shows the screen as it was before the
  // first step had any effect.
  noted.push_back(Wait{std::vector<std::uint16_t>(screen_cells, screen_cells + (settings.screen_last_row + 1) * kScreenCols),
                       screen.help_topic, screen.menu_depth});
  if (steps.empty()) {
    ADD_FAILURE() << "a key was awaited after the script ran out";
    // Esc gives open menus a chance to close and the test to end as failed; the 21st spare answer
    // aborts the program instead of looping forever.
    if (++spare > kSpareEsc) std::abort();
    return kEsc;
  }
  // Copied, since pop_front destroys the element that front() refers to.
  const Step s = steps.front();
  steps.pop_front();
  // Key 0 marks a mouse step, so a script cannot send key code 0 as a key.
  if (s.key != 0) return s.key;
  if (s.button < 0) {
    mouse_report(kMotion, false, s.col, s.row);
  } else {
    mouse_report(s.button, false, s.col, s.row);
    mouse_report(s.button, true, s.col, s.row);
  }
  return 0;  // no key: the wait asks the mouse, which answers the report
}

}  // namespace

Step key(KeyCode k) { return Step{k, 0, 0, 0}; }
Step click(int col, int row, int button) { return Step{0, button, col, row}; }
Step point(int col, int row) { return Step{0, -1, col, row}; }

void MenuTest::SetUp() {
  settings = kDefaultSettings;
  open_message_screen();
  install_hooks();
  keymap_take_copy();  // what the dispatcher's key map guard compares with
  choose_colour_table();
  headless_set_mouse(true);
  mouse_open();
  headless_on_starve(answer);
  // These outlive the fixture object, so what an earlier test left must go; a test that failed may
  // have left steps unused.
  steps.clear();
  noted.clear();
  spare = 0;
}

void MenuTest::TearDown() {
  reset_hooks();
  mouse_close();
  store_release();
  close_message_screen();
  reset_editor_state();
  clear_interrupt_flag();
  steps.clear();
}

void MenuTest::start(const std::string& text, bool banner) {
  fresh_store(text);
  init_menus();
  screen.menubar_mode = banner ? 0 : 1;
  set_bar_text();
  touch_line(LINE_MENUBAR);
  touch_line(LINE_STATUS);
  redraw_window();
  redraw_rows(REDRAW_FINISH, 0, 0);
  update_status();
}

// Seeks with a copy of the cursor position and leaves moving the buffer's own cursor to goto_pos.
void MenuTest::cursor_at(std::int32_t x) {
  TextPos p = current_buffer.cursor;
  goto_pos(p, pos_seek(p, current_buffer.cursor_offset, x));
}

// Replaces any steps left over but keeps the recorded waits, so those of several scripts in one
// test follow each other.
void MenuTest::script(const std::vector<Step>& s) { steps.assign(s.begin(), s.end()); }
int MenuTest::steps_left() { return static_cast<int>(steps.size()); }
// This is the live list: a reference to one of its elements may dangle once another wait is
// recorded.
const std::vector<Wait>& MenuTest::waits() { return noted; }

std::string MenuTest::area(const Wait& w, int top, int left, int bottom, int right) {
  std::string out;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      // The low byte of a cell is its character. Code page 437 glyphs need at most three UTF-8
      // bytes: the frame's U+2502 becomes E2 94 82.
      const char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(w.cells[static_cast<std::size_t>(r * kScreenCols + c)] & 0xFF));
      if (u < 0x80) {
        out += static_cast<char>(u);
      } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    out += '\n';
  }
  return out;
}

std::string MenuTest::row_text(const Wait& w, int row) {
  std::string text;
  for (int c = 0; c < kScreenCols; ++c) text += static_cast<char>(w.cells[static_cast<std::size_t>(row * kScreenCols + c)] & 0xFF);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  // The bytes stay in code page 437, unlike those from area().
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

int MenuTest::attribute(const Wait& w, int row, int col) { return w.cells[static_cast<std::size_t>(row * kScreenCols + col)] >> 8; }

std::string MenuTest::attributes(const Wait& w, int row, int col, int n, const std::vector<std::pair<int, char>>& legend) {
  std::string letters;
  for (int c = col; c < col + n; ++c) {
    char letter = '?';
    for (const auto& [attr, l] : legend) {
      // The search does not stop at a match, so if an attribute is listed twice the later letter
      // wins.
      if (attribute(w, row, c) == attr) letter = l;
    }
    letters += letter;
  }
  return letters;
}

}  // namespace nib::test
