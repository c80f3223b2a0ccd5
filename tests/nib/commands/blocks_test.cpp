// Blocks in the whole editor on the headless screen, keys read and run as
// the main loop does: the block's highlighting as the window shows it, the
// redraws highlighting costs, the block commands' messages, and a move that
// runs out of memory part way.
#include "nib/commands/blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/input_values.h"
#include "nib/base/settings.h"
#include "nib/core/dispatch.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/screen_state.h"
#include "nib/text/editing.h"
#include "nib/text/text_state.h"
#include "nib/text/window.h"
#include "tests/nib/menus/menu_fixture.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

constexpr KeyCode kAltA = 0x11E, kAltZ = 0x12C, kAltH = 0x123, kF3 = 0x13D, kF4 = 0x13E;

class Blocks : public MenuTest {
 protected:
  void TearDown() override {
    store_alloc_fail(-1);
    MenuTest::TearDown();
  }
  // Reads `keys` and runs each as the main loop does (a character typed, a
  // command dispatched); what a command waits for comes from the same
  // keys. Then the window is drawn to the end.
  static void press(const std::vector<KeyCode>& keys) {
    std::vector<Step> steps;
    for (KeyCode k : keys) steps.push_back(key(k));
    script(steps);
    while (steps_left() > 0) {
      const int input = get_input(INPUT_EDIT);
      if (input > 0) type_char(input);
      if (input < 0) dispatch_command(-input);
    }
    redraw_rows(REDRAW_FINISH, 0, 0);
  }
  // Columns 0 to n - 1 of the window's first row as the screen shows them
  // now: b in the block's colours, t in the text's, ? in any other.
  static std::string shown(int n) {
    std::string letters;
    for (int c = 0; c < n; ++c) {
      const int attr = screen_cells[screen.window_top_row * kScreenCols + c] >> 8;
      letters += attr == colour(COL_BLOCK) ? 'b' : attr == colour(COL_TEXT) ? 't' : '?';
    }
    return letters;
  }
  static std::int32_t mark(int slot) { return current_buffer.marks[static_cast<std::size_t>(slot)]; }
  // The message row at the last wait for a key.
  static std::string last_message() { return waits().empty() ? "" : row_text(waits().back(), screen.message_row); }
};

TEST_F(Blocks, TheBlockIsHighlightedFromItsStartUpToItsEndAndGrowsOnlyAtItsStart) {
  start("0123456789abcdefghijklmnop\n");
  cursor_at(10);
  press({kAltA});
  cursor_at(20);
  press({kAltZ});
  EXPECT_EQ(shown(27), "tttttttttt" "bbbbbbbbbb" "ttttttt");
  // A character typed at the end follows the block.
  press({'x'});
  EXPECT_EQ(mark(MARK_BLOCK_START), 10);
  EXPECT_EQ(mark(MARK_BLOCK_END), 20);
  EXPECT_EQ(shown(28), "tttttttttt" "bbbbbbbbbb" "tttttttt");
  // One typed at the start becomes the block's first character.
  cursor_at(10);
  press({'y'});
  EXPECT_EQ(mark(MARK_BLOCK_START), 10);
  EXPECT_EQ(mark(MARK_BLOCK_END), 21);
  EXPECT_EQ(shown(29), "tttttttttt" "bbbbbbbbbbb" "tttttttt");
  EXPECT_EQ(screen_text(screen.window_top_row), "0123456789yabcdefghijxklmnop");
  // Hilite hides the block and shows it again; so does the Block menu's item.
  press({kAltH});
  EXPECT_EQ(settings.show_block, 0);
  EXPECT_EQ(shown(29), std::string(29, 't'));
  press({kCtrlK, 'H'});
  EXPECT_EQ(shown(29), "tttttttttt" "bbbbbbbbbbb" "tttttttt");
  // A block whose end is set before its start is never highlighted.
  cursor_at(5);
  press({kAltZ});
  EXPECT_EQ(shown(29), std::string(29, 't'));
}

TEST_F(Blocks, HighlightingRedrawsTheWindowOnlyWhenTheBlockCanBeInView) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + " of the text\n";
  start(text);
  const std::int32_t far = static_cast<std::int32_t>(text.find("line 200 "));
  cursor_at(far);
  press({kAltA});
  cursor_at(far + 4);
  press({kAltZ});
  cursor_at(0);
  press({});
  const int rows = settings.screen_last_row - screen.window_top_row + 1;
  struct Case {
    std::int32_t cursor;
    int drawn;  // rows drawn for Alt H
  };
  for (const Case& c : {Case{0, 0}, Case{far - 100, rows}, Case{far, rows}, Case{far + 1000, 0}}) {
    SCOPED_TRACE(c.cursor);
    cursor_at(c.cursor);
    press({});
    for (int toggle = 0; toggle < 2; ++toggle) {
      const std::uint64_t before = text_state.draw_counts.rows;
      press({kAltH});
      EXPECT_EQ(text_state.draw_counts.rows - before, static_cast<std::uint64_t>(c.drawn));
    }
  }
}

// After a move or a copy each row of the window shows its line of the text
// now, the block (the text put in) in the block's colours and nothing else.
TEST_F(Blocks, AfterAMoveOrACopyTheWindowShowsTheTextAndTheNewBlock) {
  struct Case {
    const char* name;
    int first, last;  // the block: lines first to last with their newlines
    int cursor;       // the line the cursor starts
    KeyCode item;     // Ctrl K V or C
  };
  const Case cases[] = {
      {"move up", 14, 16, 3, 'V'},    {"move down", 2, 4, 12, 'V'}, {"copy up", 14, 16, 3, 'C'},
      {"copy down", 2, 4, 12, 'C'},   {"move far up", 60, 62, 1, 'V'}, {"copy far down", 1, 2, 70, 'C'},
  };
  std::string text;
  for (int i = 0; i < 80; ++i) text += "line " + std::to_string(i) + "\n";
  const auto line_offset = [&](int line) {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i) at = text.find('\n', at) + 1;
    return static_cast<std::int32_t>(at);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(text);
    cursor_at(line_offset(c.first));
    press({kAltA});
    cursor_at(line_offset(c.last + 1));
    press({kAltZ});
    cursor_at(line_offset(c.cursor) + 2);
    press({kCtrlK, c.item});
    const std::string now = buffer_text();
    std::size_t at = 0;
    for (int i = 0; i < current_buffer.top_line; ++i) at = now.find('\n', at) + 1;
    for (int row = screen.window_top_row; row <= settings.screen_last_row; ++row) {
      SCOPED_TRACE(row);
      const std::size_t end = now.find('\n', at);
      EXPECT_EQ(screen_text(row), now.substr(at, end - at));
      std::string expect;
      for (std::size_t x = at; x <= end && expect.size() < 10; ++x) {
        const bool in = static_cast<std::int32_t>(x) >= mark(MARK_BLOCK_START) && static_cast<std::int32_t>(x) < mark(MARK_BLOCK_END);
        expect += in ? 'b' : 't';
      }
      std::string got;
      for (std::size_t k = 0; k < expect.size(); ++k) {
        const int attr = screen_cells[row * kScreenCols + static_cast<int>(k)] >> 8;
        got += attr == colour(COL_BLOCK) ? 'b' : 't';
      }
      EXPECT_EQ(got, expect);
      at = end + 1;
    }
  }
}

struct RefusedCase {
  const char* name;
  std::int32_t start, end, tag, cursor;  // the block, the TAG and the cursor before
  std::vector<KeyCode> keys;
  const char* message;
  std::int32_t cursor_after;
};

TEST_F(Blocks, AnEmptyInvertedOrTooBigBlockChangesNothing) {
  const std::string text = std::string(10001, 'a') + "\n" + std::string(100, 'b') + "\n";
  const RefusedCase cases[] = {
      {"move an inverted block", 50, 20, 0, 10050, {kCtrlK, 'V', kEsc}, "Block end before start", 10050},
      {"copy an empty block", 20, 20, 0, 10050, {kCtrlK, 'C', kEsc}, "Block end before start", 10050},
      {"delete an inverted block", 50, 20, 0, 10050, {kCtrlK, 'Y', kEsc}, "Block end before start", 10050},
      // Too big: the cursor has gone to the block start.
      {"move 10001", 0, 10001, 0, 10050, {kCtrlK, 'V', kEsc}, "Block too big", 0},
      {"copy 10001", 1, 10002, 0, 10050, {kCtrlK, 'C', kEsc}, "Block too big", 1},
      {"delete 10001", 0, 10001, 0, 10050, {kCtrlK, 'Y', kEsc}, "Block too big", 0},
      // Cutting to the TAG is refused before the cursor goes to a TAG before it.
      {"cut 10001 to a TAG after the cursor", 0, 0, 10001, 0, {kF4, kEsc}, "Block too big", 0},
      {"cut 10050 to a TAG before the cursor", 0, 0, 0, 10050, {kF4, kEsc}, "Block too big", 10050},
      {"yank a block of 10001", 0, 10001, 0, 10050, {kAltY, 'b', kEsc}, "Block too big", 10050},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(text);
    current_buffer.marks[MARK_BLOCK_START] = c.start;
    current_buffer.marks[MARK_BLOCK_END] = c.end;
    current_buffer.marks[MARK_TAG] = c.tag;
    cursor_at(c.cursor);
    const auto marks = current_buffer.marks;
    press(c.keys);
    EXPECT_EQ(last_message().rfind(c.message, 0), 0u) << last_message();
    EXPECT_EQ(buffer_text(), text);
    EXPECT_EQ(current_buffer.cursor_offset, c.cursor_after);
    EXPECT_EQ(commands_state.block_length, 0);
    EXPECT_EQ(current_buffer.marks[MARK_BLOCK_START], marks[MARK_BLOCK_START]);
    EXPECT_EQ(current_buffer.marks[MARK_BLOCK_END], marks[MARK_BLOCK_END]);
    EXPECT_EQ(current_buffer.marks[MARK_TAG], marks[MARK_TAG]);
  }
  // 10000 characters fit.
  start(text);
  current_buffer.marks[MARK_BLOCK_END] = 10000;
  press({kCtrlK, 'Y'});
  EXPECT_EQ(buffer_text(), text.substr(10000));
  EXPECT_EQ(commands_state.block_length, 10000);
  press({kF3, kF3});
  EXPECT_EQ(buffer_text(), std::string(10000, 'a') + text);
}

// A move or a copy whose insertion runs out of memory: the block buffer
// keeps all of the block, the block covers only what went in, and the
// text, its chunks and its marks stay sound.
TEST_F(Blocks, AnInsertionShortOfMemoryKeepsTheBlockBufferWhole) {
  const std::string cut(5000, 'b');
  const std::string text = cut + "\n" + std::string(3000, 'a') + "\n";
  for (const bool move : {true, false}) {
    SCOPED_TRACE(move ? "move" : "copy");
    start(text);
    current_buffer.marks[MARK_BLOCK_END] = 5000;
    cursor_at(6000);
    store_alloc_fail(0);
    press({kCtrlK, static_cast<KeyCode>(move ? 'V' : 'C'), kEsc});
    store_alloc_fail(-1);
    EXPECT_EQ(last_message().rfind("No more room for text buffer", 0), 0u) << last_message();
    EXPECT_EQ(commands_state.block_length, 5000);
    EXPECT_EQ(std::string(text_state.block_text, 5000), cut);
    const std::int32_t start = mark(MARK_BLOCK_START), end = mark(MARK_BLOCK_END);
    const std::string base = move ? text.substr(5000) : text;
    EXPECT_EQ(start, move ? 1000 : 6000);
    EXPECT_LT(end - start, 5000);
    if (move) {
      EXPECT_GT(end - start, 0);
    }
    EXPECT_LE(end, current_buffer.length);
    EXPECT_EQ(current_buffer.cursor_offset, start);
    EXPECT_EQ(buffer_text(), base.substr(0, static_cast<std::size_t>(start)) + cut.substr(0, static_cast<std::size_t>(end - start)) +
                                 base.substr(static_cast<std::size_t>(start)));
    EXPECT_EQ(store_violation(), "");
    // The whole block can still go in.
    const std::string before = buffer_text();
    press({kF3});
    EXPECT_EQ(buffer_text(), before.substr(0, static_cast<std::size_t>(start)) + cut + before.substr(static_cast<std::size_t>(start)));
  }
}

}  // namespace
}  // namespace nib::test
