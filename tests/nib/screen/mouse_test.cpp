// The mouse layer on the headless screen with a mouse: reports fed to the
// host mouse driver as the terminal sends them, and what mouse_poll makes of
// them in the text, in prompts and in each menu state.
#include "nib/screen/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/menus/menu.h"
#include "nib/platform/mouse_driver.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

// SGR report button numbers.
constexpr int kLeft = 0;
constexpr int kRight = 2;
constexpr int kMotion = 32;
constexpr int kNoButton = 3;

constexpr KeyCode kEnter = 13, kEsc = 27;
constexpr KeyCode kActed = 0x100;  // the empty key after the layer acted itself
constexpr KeyCode kUp = 0x148, kDown = 0x150, kLeftArrow = 0x14B, kRightArrow = 0x14D;

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = kDefaultSettings;
    open_message_screen();
    headless_set_mouse(true);
    reset_editor_state();
    ASSERT_EQ(mouse_open(), -1);
    init_menus();
    install_hooks();
    fresh_store("zero\n\tone one\nshort\n" + std::string(120, 'w') + "\nfour\n");
    redraw_window();
    menu_view.bar_active = 0;
    screen.menubar_mode = 1;
  }
  void TearDown() override {
    mouse_close();
    reset_editor_state();
    reset_hooks();
    store_release();
    close_message_screen();
  }
  // A press and its release at (col, row), as one click.
  static void click(int button, int col, int row) {
    mouse_report(button, false, col, row);
    mouse_report(button, true, col, row);
  }
  // Everything the mouse layer answers now, up to the first 0.
  static std::vector<KeyCode> answers() {
    std::vector<KeyCode> out;
    for (KeyCode k = mouse_poll(); k != 0 && out.size() < 8; k = mouse_poll()) out.push_back(k);
    return out;
  }
  static int cursor_line() { return current_buffer.top_line + current_buffer.cursor_row - screen.window_top_row; }
  static int cursor_column() { return current_buffer.cursor_col + current_buffer.left_col; }
};

TEST_F(Mouse, ALeftClickInTheTextPutsTheCursorOnTheCharacterShownThere) {
  struct Case {
    int col, row;
    int line, column;
  };
  const Case cases[] = {
      {2, 2, 0, 2},    // on a character
      {30, 4, 2, 5},   // past a line's end: its end
      {5, 3, 1, 8},    // inside a tab: past it, as the moves go right from the line start
      {9, 3, 1, 9},
      {3, 20, 4, 3},   // below the text: the line that ends with the last newline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    click(kLeft, c.col, c.row);
    EXPECT_EQ(answers(), std::vector<KeyCode>{kActed});
    EXPECT_EQ(cursor_line(), c.line);
    EXPECT_EQ(cursor_column(), c.column);
  }
  // In a window scrolled sideways the click's column counts from left_col:
  // the cursor lands on the character that was shown there.
  goto_line(3);
  line_end();
  ASSERT_EQ(current_buffer.left_col, 48);
  click(kLeft, 10, 5);
  answers();
  EXPECT_EQ(cursor_line(), 3);
  EXPECT_EQ(cursor_column(), 58);
  // Above the text window nothing moves.
  click(kLeft, 10, 1);
  EXPECT_EQ(answers(), std::vector<KeyCode>{});
  EXPECT_EQ(cursor_column(), 58);
}

TEST_F(Mouse, ARightButtonDragMarksTheBlock) {
  mouse_report(kRight, false, 1, 2);  // press on "zero" column 1
  EXPECT_EQ(answers(), std::vector<KeyCode>{kActed});
  mouse_report(kRight + kMotion, false, 3, 4);
  mouse_report(kRight, true, 3, 4);   // release on "short" column 3
  EXPECT_EQ(answers(), std::vector<KeyCode>{kActed});
  EXPECT_EQ(current_buffer.marks[MARK_BLOCK_START], 1);
  EXPECT_EQ(current_buffer.marks[MARK_BLOCK_END], 5 + 9 + 3);
  redraw_rows(REDRAW_FINISH, 0, 0);
  EXPECT_EQ(screen_cells[2 * 80 + 0] >> 8, settings.colours[COL_TEXT]);
  EXPECT_EQ(screen_cells[2 * 80 + 1] >> 8, settings.colours[COL_BLOCK]);
  EXPECT_EQ(screen_cells[4 * 80 + 2] >> 8, settings.colours[COL_BLOCK]);
  EXPECT_EQ(screen_cells[4 * 80 + 3] >> 8, settings.colours[COL_TEXT]);
  // Inside a menu or a prompt the right button is Esc.
  screen.menu_depth = 1;
  click(kRight, 1, 2);
  EXPECT_EQ(answers(), std::vector<KeyCode>{kEsc});
}

TEST_F(Mouse, LeftClicksInPromptsAndMenusBecomeKeys) {
  struct Case {
    const char* name;
    int depth;
    int bar_active;
    int box_open;
    int menubar;
    int prompt;
    int col, row;
    std::vector<KeyCode> keys;
  };
  // The bar's items: File 0, Move 5, Edit 10, ... "1" at 60.
  const Case cases[] = {
      {"text: on the permanent bar", 0, 0, 0, 1, 0, 7, 0, {kEsc, 'M'}},
      {"text: on the banner", 0, 0, 0, 0, 0, 7, 0, {}},
      {"a prompt: Enter", 0, 0, 0, 1, 1, 30, 10, {kEnter}},
      {"the help viewer handles it", -1, 0, 0, 1, 0, 30, 10, {-1}},
      {"inside the box: Enter", 2, 0, 1, 1, 0, 10, 3, {kEnter}},
      {"outside the box", 2, 0, 1, 1, 0, 50, 10, {kEsc}},
      {"outside the box, banner: the bar closes too", 2, 0, 1, 0, 0, 50, 10, {kEsc, kEsc}},
      {"the bar highlighted: below it", 1, 1, 0, 1, 0, 50, 10, {kEsc}},
      {"the bar: its item", 1, 1, 0, 1, 0, 12, 0, {'E'}},
      {"a pull-down open: another bar item", 2, 0, 1, 1, 0, 12, 0, {kEsc, kEsc, 'E'}},
      {"a pull-down open, banner: another bar item", 2, 0, 1, 0, 0, 12, 0, {kEsc, 'E'}},
      {"a pull-down open, banner: a buffer item", 2, 0, 1, 0, 0, 60, 0, {'1'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.menu_depth = c.depth;
    menu_view.bar_active = c.bar_active != 0;
    screen.menubar_mode = c.menubar != 0;
    screen.prompt_active = c.prompt != 0;
    menu_view.box_open = static_cast<std::uint8_t>(c.box_open);
    menu_view.box_col = 6;
    menu_view.box_row = 2;
    menu_view.box_height = 6;
    menu_view.current_item = 1;
    mouse_report(kLeft, false, c.col, c.row);
    std::vector<KeyCode> got{mouse_poll()};
    while (mouse_layer.queued > 0) got.push_back(mouse_poll());
    if (got == std::vector<KeyCode>{0}) got.clear();
    EXPECT_EQ(got, c.keys);
    mouse_report(kLeft, true, c.col, c.row);
  }
}

TEST_F(Mouse, RestingOnRowZeroOpensTheBarAndLeavingItClosesIt) {
  screen.menubar_mode = 0;
  mouse_report(kNoButton + kMotion, false, 7, 0);
  EXPECT_EQ(answers(), std::vector<KeyCode>{kEsc});  // the bar opens
  screen.menu_depth = 1;  // as the menus have it now, File highlighted
  menu_view.bar_active = 1;
  menu_view.current_item = 0;
  mouse_report(kNoButton + kMotion, false, 12, 0);
  EXPECT_EQ(mouse_poll(), kRightArrow);  // towards Edit
  menu_view.current_item = 2;
  EXPECT_EQ(mouse_poll(), 0);
  mouse_report(kNoButton + kMotion, false, 1, 0);
  EXPECT_EQ(mouse_poll(), kLeftArrow);
  mouse_report(kNoButton + kMotion, false, 1, 5);
  EXPECT_EQ(mouse_poll(), kEsc);  // off row 0: it closes
  EXPECT_EQ(mouse_poll(), 0);
  // With the bar shown for good, row 0 opens nothing.
  screen.menu_depth = 0;
  menu_view.bar_active = 0;
  screen.menubar_mode = 1;
  mouse_report(kNoButton + kMotion, false, 7, 0);
  EXPECT_EQ(mouse_poll(), 0);
}

TEST_F(Mouse, AClickOnAnotherBoxItemWalksTheHighlightThereOnlyForTheReadThatTakesIt) {
  screen.menu_depth = 2;
  menu_view.box_open = 1;
  menu_view.box_col = 6;
  menu_view.box_row = 2;
  menu_view.box_height = 6;
  menu_view.current_item = 4;  // row 6
  click(kLeft, 10, 3);
  // The drawing's polls leave the click alone: what it makes is for the box.
  EXPECT_EQ(poll_typed_key(), 0);
  std::vector<KeyCode> walk;
  for (KeyCode k = poll_key(); k != 0 && walk.size() < 8; k = poll_key()) {
    walk.push_back(k);
    if (k == kUp) --menu_view.current_item;  // as the box moves its highlight
  }
  EXPECT_EQ(walk, (std::vector<KeyCode>{kUp, kUp, kUp, kEnter}));
  // A walk whose box stops reading (a prompt opened over it) is dropped.
  click(kLeft, 10, 7);
  EXPECT_EQ(poll_key(), kDown);
  screen.prompt_active = 1;
  EXPECT_EQ(poll_key(), 0);
  EXPECT_EQ(mouse_layer.click_row, 0);
  screen.prompt_active = 0;
}

TEST_F(Mouse, ThePointerOverAnOpenBoxMovesTheHighlight) {
  screen.menu_depth = 2;
  menu_view.box_open = 1;
  menu_view.box_col = 6;
  menu_view.box_row = 2;
  menu_view.box_height = 6;
  menu_view.current_item = 2;  // row 4
  struct Case {
    int col, row;
    KeyCode key;
  };
  for (const Case& c : {Case{10, 2, kUp}, Case{10, 6, kDown}, Case{10, 4, 0}, Case{40, 2, 0}}) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    mouse_report(kNoButton + kMotion, false, c.col, c.row);
    EXPECT_EQ(mouse_poll(), c.key);
  }
}

TEST_F(Mouse, DraggingAgainstAnEdgeScrollsOneStepPerMovement) {
  click(kLeft, 2, 10);
  answers();
  mouse_report(kLeft, false, 2, 10);  // held from here
  answers();
  struct Case {
    int col, row;
    KeyCode key;
  };
  for (const Case& c : {Case{2, 1, kUp}, Case{2, 24, kDown}, Case{0, 12, kLeftArrow}, Case{79, 12, kRightArrow},
                        Case{30, 12, 0}}) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    mouse_report(kLeft + kMotion, false, c.col, c.row);
    EXPECT_EQ(mouse_poll(), c.key);
    EXPECT_EQ(mouse_poll(), 0);  // no movement since: no further step
  }
  mouse_report(kLeft + kMotion, false, 2, 0);
  EXPECT_EQ(mouse_poll(), kUp);
  EXPECT_EQ(mouse_driver.min_y, screen.window_top_row * 8);  // the pointer is kept below the reserved rows
  EXPECT_EQ(mouse_driver.y, screen.window_top_row * 8);
  mouse_report(kLeft, true, 2, 5);
  mouse_poll();
  EXPECT_EQ(mouse_driver.min_y, 0);
  EXPECT_EQ(mouse_layer.drag_limited, 0);
}

TEST_F(Mouse, AButtonPressedInAMenuNeitherDragsNorMarksOnceTheMenuHasClosed) {
  // The left button chooses a box item on the text's top row; its command
  // closes the menu before the release comes: holding it there is no drag.
  screen.menu_depth = 2;
  menu_view.box_open = 1;
  menu_view.box_col = 1;
  menu_view.box_row = 2;
  menu_view.box_height = 7;
  menu_view.current_item = 0;
  mouse_report(kLeft, false, 5, 2);
  EXPECT_EQ(mouse_poll(), kEnter);
  screen.menu_depth = 0;
  menu_view = MenuView{};
  mouse_report(kLeft + kMotion, false, 5, 1);
  EXPECT_EQ(answers(), std::vector<KeyCode>{});
  mouse_report(kLeft, true, 5, 1);
  // The right button is Esc in a menu; its release in the text after the
  // menu closed marks nothing.
  screen.menu_depth = 1;
  mouse_report(kRight, false, 5, 3);
  EXPECT_EQ(mouse_poll(), kEsc);
  screen.menu_depth = 0;
  mouse_report(kRight, true, 7, 4);
  EXPECT_EQ(answers(), std::vector<KeyCode>{});
  EXPECT_EQ(current_buffer.marks[MARK_BLOCK_END], 0);
  EXPECT_EQ(current_buffer.cursor_offset, 0);
}

TEST_F(Mouse, TypingHidesThePointerAndMovingTheMouseShowsIt) {
  ASSERT_EQ(screen.mouse_state, 1);
  ASSERT_TRUE(mouse_pointer_shown());
  headless_push_key('a');
  EXPECT_EQ(poll_key(), 'a');
  EXPECT_EQ(screen.mouse_state, 2);
  EXPECT_FALSE(mouse_pointer_shown());
  mouse_report(kNoButton + kMotion, false, 41, 12);  // off the centre, where the pointer starts
  EXPECT_EQ(screen.mouse_state, 1);
  EXPECT_TRUE(mouse_pointer_shown());
  // Without a mouse nothing answers.
  mouse_close();
  headless_set_mouse(false);
  EXPECT_EQ(mouse_open(), 0);
  EXPECT_EQ(screen.mouse_state, 0);
  click(kLeft, 2, 2);
  EXPECT_EQ(mouse_poll(), 0);
}

}  // namespace
}  // namespace nib::test
