// The part-of-buffer chooser and the bracket matcher on the headless
// screen: each range, MARK_RETURN with and without keep_end, the list under
// the bar's Delete item and as a pop-up, and bracket matching.
#include "nib/commands/choose_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/menus/menu.h"
#include "nib/menus/menu_run.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/video.h"
#include "nib/screen/colours.h"
#include "nib/screen/key_input.h"
#include "nib/screen/mouse.h"
#include "nib/screen/screen_state.h"
#include "tests/nib/menus/menu_fixture.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

class ChooseRange : public MenuTest {
 protected:
  // The cursor's line as the window keeps it, and as the text has it.
  static std::int32_t window_line() { return current_buffer.top_line + current_buffer.cursor_row - screen.window_top_row; }
  static std::int32_t text_line() {
    const std::string before = buffer_text().substr(0, static_cast<std::size_t>(current_buffer.cursor_offset));
    return static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\n'));
  }
};

struct RangeCase {
  const char* name;
  const char* text;
  std::int32_t cursor;
  std::vector<Step> keys;  // what the user types: the item's hot letter, and any prompt answer
  std::int32_t length;     // choose_range's result
  std::int32_t start;      // the cursor afterwards
  std::int32_t end_return; // MARK_RETURN with keep_end 1 (with 0 it is the old cursor)
};

// Marks for the Block and Tag cases: TAG at 2, block 2 to 5 (reversed in
// the case that says so).
TEST_F(ChooseRange, EachRangeStartsAtItsStartAndReturnsItsLength) {
  const RangeCase cases[] = {
      {"word, blanks after it", "foo   bar\n", 0, {key('w')}, 6, 0, 6},
      {"word, a comma and a blank", "foo, bar", 0, {key('w')}, 5, 0, 5},
      {"word, symbols up to the next word", "a_1+b c", 0, {key('w')}, 4, 0, 4},
      {"word, not the newline", "foo\nbar", 0, {key('w')}, 3, 0, 3},
      {"word on a newline: empty", "foo\nbar", 3, {key('w')}, 0, 3, 3},
      {"end of line", "hello world\nx", 6, {key('e')}, 5, 6, 11},
      {"line, from its start", "ab\ncdef\ngh", 5, {key('l')}, 5, 3, 10},
      {"last line without a newline", "ab\ncd", 4, {key('l')}, 2, 3, 6},
      {"paragraph", "one\ntwo\n\nthree\n", 1, {key('p')}, 8, 1, 9},
      {"paragraph to the end", "one\ntwo", 0, {key('p')}, 7, 0, 7},
      {"block", "0123456789", 8, {key('b')}, 3, 2, 5},
      {"tag after the cursor", "0123456789", 0, {key('t')}, 2, 0, 2},
      {"tag before the cursor", "0123456789", 7, {key('t')}, 5, 2, 7},
      {"] from just after a;", "{ a; { b; } c; }", 4, {key(']')}, 11, 4, 15},
      {"] without a }", "a; b", 0, {key(']')}, 0, 0, 0},
      {"all buffer", "abc\ndef", 5, {key('a')}, 7, 0, 7},
      {"2 lines from the middle of a line", "ab\ncd\nef\ngh", 1, {key('n'), key('2'), key(kEnter)}, 5, 1, 6},
      {"more lines than there are", "ab\ncd", 1, {key('n'), key('9'), key(kEnter)}, 4, 1, 5},
      {"1 line on an empty line", "a\n\nb\n", 2, {key('n'), key('1'), key(kEnter)}, 1, 2, 3},
      {"the prompt cancelled", "ab\ncd", 1, {key('n'), key(kEsc)}, 0, 1, 1},
      {"0 lines", "ab\ncd", 1, {key('n'), key('0'), key(kEnter)}, 0, 1, 1},
      {"the list left with Esc", "ab\ncd", 1, {key(kEsc)}, 0, 1, 1},
  };
  for (const RangeCase& c : cases) {
    for (const int keep_end : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (keep_end ? ", keep_end" : ""));
      start(c.text);
      cursor_at(c.cursor);
      current_buffer.marks[MARK_TAG] = 2;
      current_buffer.marks[MARK_BLOCK_START] = 2;
      current_buffer.marks[MARK_BLOCK_END] = 5;
      EXPECT_EQ(with_script(c.keys, [&] { return choose_range(RANGE_LINES, keep_end, 1); }), c.length);
      EXPECT_EQ(current_buffer.cursor_offset, c.start);
      EXPECT_EQ(current_buffer.marks[MARK_RETURN], keep_end ? c.end_return : c.cursor);
      EXPECT_EQ(buffer_text(), c.text);  // nothing is deleted for the choice
      EXPECT_EQ(window_line(), text_line());
      EXPECT_EQ(screen.menu_depth, 0);
    }
  }
}

TEST_F(ChooseRange, AnEmptyOrReversedBlockIsRefusedWithMessage21) {
  for (const std::int32_t end : {5, 3}) {
    start("0123456789");
    cursor_at(8);
    current_buffer.marks[MARK_BLOCK_START] = 5;
    current_buffer.marks[MARK_BLOCK_END] = end;
    EXPECT_EQ(with_script({key('b'), key(kEsc)}, [] { return choose_range(RANGE_TAG, 1, 1); }), 0);
    EXPECT_EQ(row_text(waits().back(), screen.message_row).rfind("Block end before start", 0), 0u);
    EXPECT_EQ(current_buffer.cursor_offset, 8);
    EXPECT_EQ(current_buffer.marks[MARK_RETURN], 8);
  }
}

TEST_F(ChooseRange, NoOfLinesOffersTheLastAnswer) {
  start("1\n2\n3\n4\n5\n");
  with_script({key('n'), key('3'), key(kEnter)}, [] { return choose_range(RANGE_LINES, 0, 0); });
  EXPECT_EQ(commands_state.line_count_default, 3);
  // The field holds 3 now: Enter takes it.
  EXPECT_EQ(with_script({key(kEnter), key(kEnter)}, [] { return choose_range(RANGE_LINES, 0, 0); }), 6);
}

TEST_F(ChooseRange, FromTheTextTheListDropsUnderDeleteAndItsChoiceComesBack) {
  for (const bool banner : {false, true}) {
    SCOPED_TRACE(banner ? "banner" : "menu bar");
    start("one two\n", banner);
    const std::size_t first = waits().size();
    // Right would leave the list for the next pull-down: here it only
    // beeps, as the command waits for its answer.
    const int beeps = headless_beeps();
    EXPECT_EQ(with_script({key(kRightKey), key('w')}, [] { return choose_range(RANGE_TAG, 0, 1); }), 4);
    EXPECT_EQ(headless_beeps(), beeps + 1);
    const Wait& w = waits()[first];
    EXPECT_EQ(row_text(w, 0).substr(0, 9), "File Move");
    EXPECT_EQ(attributes(w, 0, 21, 6, {{colour(COL_MENUBAR_SEL), 's'}}), "ssssss");  // Delete
    EXPECT_EQ(area(w, 1, 22, 1, 22), "\u2552\n");                                    // the list under it
    EXPECT_EQ(attribute(w, 7, 24), colour(COL_MENUITEM_SEL));                         // Tag, the default
    EXPECT_EQ(buffer_text(), "one two\n");
    EXPECT_EQ(screen.menu_depth, 0);
    // Esc leaves the bar too, whichever way it is shown.
    EXPECT_EQ(with_script({key(kEsc)}, [] { return choose_range(RANGE_TAG, 0, 1); }), 0);
    EXPECT_EQ(screen.menu_depth, 0);
  }
}

TEST_F(ChooseRange, InsideAPullDownTheListIsAPopUpBesideIt) {
  struct Case {
    int box_col, box_row;  // the open pull-down
    int col, row;          // where the pop-up's first item stands
  };
  for (const Case& c : {Case{11, 2, 9, 5}, Case{1, 2, 4, 5}, Case{52, 0, 50, 6}}) {
    SCOPED_TRACE(std::to_string(c.box_col) + "," + std::to_string(c.box_row));
    start("one two\n");
    // As a pull-down leaves it for the command it runs.
    menus_state.box_stack.boxes[0] = BoxEntry{c.box_col, c.box_row, 26, 14};
    menus_state.box_stack.count = 1;
    menu_view.box_open = 1;
    screen.menu_depth = 2;
    EXPECT_EQ(with_script({key('w')}, [] { return choose_range(RANGE_PARAGRAPH, 1, 1); }), 4);
    EXPECT_EQ(settings.menu16_pos[0], c.col);
    EXPECT_EQ(settings.menu16_pos[1], c.row);
    const Wait& w = waits().back();
    std::string top = "\u2552";
    for (int k = 0; k < 26; ++k) top += "\u2550";
    top += "\u2555\n";
    EXPECT_EQ(area(w, c.row - 1, c.col - 1, c.row, c.col + 26), top + "\u2502 Word" + std::string(21, ' ') + "\u2502\n");
    EXPECT_EQ(attribute(w, c.row + 3, c.col), colour(COL_MENUITEM_SEL));  // Paragraph, the default
    EXPECT_EQ(current_buffer.marks[MARK_RETURN], 4);
    menus_state.box_stack.count = 0;
    menu_view.box_open = 0;
    screen.menu_depth = 0;
  }
}

struct BracketCase {
  const char* text;
  std::int32_t cursor;
  int found;
  std::int32_t after;  // the cursor afterwards
};

TEST_F(ChooseRange, MatchBracketFindsThePartnerAcrossLinesAndNesting) {
  const BracketCase cases[] = {
      {"(a(b)c)", 0, 1, 6},            // forward, over a nested pair
      {"(a(b)c)", 6, 1, 0},            // backward
      {"[x]", 2, 1, 0},
      {"([)]", 0, 1, 2},               // only its own kind nests
      {"{ a; { b; } c; }", 2, 1, 15},  // no bracket: the } closing this level
      {"{ a; { b; } c; }", 5, 1, 10},
      {"{\n  (\n)\n}\n", 0, 1, 8},
      {"{\n  (\n)\n}\n", 8, 1, 0},
      {"x\n\n{\n", 1, 0, 1},           // the cursor's newline passed, no } after it
      {"a (b", 2, 0, 2},               // no partner: nothing moves
      {"x y", 0, 0, 0},
      {"}", 0, 0, 0},
  };
  for (const BracketCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.cursor));
    start(c.text);
    cursor_at(c.cursor);
    EXPECT_EQ(match_bracket_command(), c.found);
    EXPECT_EQ(current_buffer.cursor_offset, c.after);
    EXPECT_EQ(window_line(), text_line());
  }
}

TEST_F(ChooseRange, ABreakStopsTheBracketSearchWhereItIs) {
  start("{\n\n\n}\n");
  set_interrupt_flag(INTERRUPT_BREAK);
  EXPECT_EQ(with_script({key(kEsc)}, [] { return match_bracket_command(); }), 0);
  EXPECT_EQ(row_text(waits().back(), screen.message_row).rfind("Command interrupted", 0), 0u);
  EXPECT_EQ(current_buffer.cursor_offset, 0);
}

}  // namespace
}  // namespace nib::test
