// The text window on the headless screen: cursor moves over tabs and long
// lines, window placement after jumps and scrolls, the lazy redraw, block
// highlighting and the tab ruler. A random walk through every move checks
// the fields against the text and the screen against an independent layout.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/screen/display.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"
#include "store_check.h"
#include "window_check.h"

namespace nib::test {
namespace {

constexpr int kTop = 2;      // window_top_row
constexpr int kBottom = 24;  // the last row of a 25-row screen

std::string numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Lines with tabs, long lines, empty lines, and no newline at the end.
std::string mixed_text(std::mt19937& rng, int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const int kind = static_cast<int>(rng() % 6);
    if (kind == 0) {
      // empty line
    } else if (kind == 1) {
      text += std::string(90 + rng() % 120, static_cast<char>('a' + i % 26));  // beyond the right edge
    } else {
      const int words = 1 + static_cast<int>(rng() % 8);
      for (int w = 0; w < words; ++w) {
        text += rng() % 3 == 0 ? "\t" : " ";
        text += rng() % 4 == 0 ? "x_1(" : "word" + std::to_string(w);
      }
    }
    text += '\n';
  }
  text += "\tlast";
  return text;
}

using Window = WindowTest;

TEST_F(Window, RandomWalkKeepsFieldsAndScreenInStepWithTheText) {
  settings.tab_char = '>';
  settings.eol_char = '<';
  settings.eot_char = '#';
  struct Move {
    const char* name;
    int (*run)();
  };
  const Move moves[] = {
      {"up", cursor_up},          {"down", cursor_down},          {"left", left_wrap},
      {"right", right_wrap},      {"word left", word_left_wrap},  {"word right", word_right_wrap},
      {"page up", page_up},       {"page down", page_down},       {"line start", line_start},
      {"line end", line_end},     {"window top", window_top},     {"window bottom", window_bottom},
      {"text start", text_start}, {"text end", text_end},         {"scroll back", scroll_line_back},
      {"scroll forward", scroll_line_forward},
  };
  std::mt19937 rng(20240611);
  for (int wrap : {0, 1}) {
    settings.wrap_cursor = static_cast<std::int16_t>(wrap);
    settings.keep_column = static_cast<std::int16_t>(wrap);
    show(mixed_text(rng, 120));
    for (int step = 0; step < 3000; ++step) {
      // Keys typed ahead: while one waits the moves leave rows undrawn, and
      // later moves scroll the screen with rows still pending; they must all
      // come out right once drawing finishes.
      const bool typing_ahead = rng() % 3 != 0;
      screen.pending_key = typing_ahead ? 0x120 : 0;
      const std::size_t pick = rng() % (std::size(moves) + 2);
      std::string name;
      if (pick < std::size(moves)) {
        name = moves[pick].name;
        moves[pick].run();
      } else if (pick == std::size(moves)) {
        const auto line = static_cast<std::int32_t>(rng() % 140);
        name = "goto line " + std::to_string(line);
        goto_line(line);
      } else {
        const auto offset = static_cast<std::int32_t>(rng() % static_cast<unsigned>(current_buffer.length + 10));
        name = "goto offset " + std::to_string(offset);
        goto_offset(offset);
      }
      screen.pending_key = 0;
      ASSERT_EQ(window_violation(), "") << "after " << name << " at step " << step;
      if (typing_ahead) continue;
      finish_drawing();
      ASSERT_EQ(screen_violation(), "") << "after " << name << " at step " << step;
    }
  }
}

TEST_F(Window, FarLineLandsOnThe13thRowAndANearOneOnTheTopRow) {
  show(numbered(1000));
  goto_line(9);
  EXPECT_EQ(current_buffer.top_line, 0);  // line 10 was in the window
  EXPECT_EQ(current_buffer.cursor_row, kTop + 9);
  goto_line(499);
  finish_drawing();
  EXPECT_EQ(current_buffer.cursor_row, kTop + 12);
  EXPECT_EQ(row_text(kTop + 12), "line 500");
  EXPECT_EQ(row_text(kTop), "line 488");
  goto_line(4);
  finish_drawing();
  EXPECT_EQ(current_buffer.cursor_row, kTop);
  EXPECT_EQ(row_text(kTop), "line 5");
  // Near the start there are fewer lines to show above the target.
  goto_line(0);
  goto_line(30);
  EXPECT_EQ(current_buffer.top_line, 30 - 12);
  text_start();
  goto_line(kBottom - kTop + 3);  // just below the window
  EXPECT_EQ(current_buffer.cursor_row, kTop + 12);
  EXPECT_EQ(window_violation(), "");
}

TEST_F(Window, LineNumbersPastTheEndGoToTheLastLines) {
  show("a\nb\nc\n");
  goto_line(10);  // beyond the lines: the line that ends with the last newline
  EXPECT_EQ(current_buffer.cursor_offset, 4);
  goto_line(3);   // one past the newlines: the empty line after the last one
  EXPECT_EQ(current_buffer.cursor_offset, 6);
  goto_line(-5);
  EXPECT_EQ(current_buffer.cursor_offset, 0);
  text_end();     // the final newline, not the end of the text
  EXPECT_EQ(current_buffer.cursor_offset, 5);
  fresh_store("");
  text_end();
  goto_line(3);
  goto_offset(7);
  EXPECT_EQ(current_buffer.cursor_offset, 0);
}

TEST_F(Window, MovingPastTheRightEdgeScrollsBy16AndBack) {
  show(std::string(200, 'x') + "\n");
  goto_offset(79);
  EXPECT_EQ(current_buffer.cursor_col, 79);
  EXPECT_EQ(current_buffer.left_col, 0);
  cursor_right();
  EXPECT_EQ(current_buffer.left_col, 16);
  EXPECT_EQ(current_buffer.cursor_col, 64);
  while (cursor_column() > 16) cursor_left();
  EXPECT_EQ(current_buffer.left_col, 16);
  EXPECT_EQ(current_buffer.cursor_col, 0);
  cursor_left();
  EXPECT_EQ(current_buffer.left_col, 0);
  EXPECT_EQ(current_buffer.cursor_col, 15);
  line_end();  // column 200
  EXPECT_EQ(current_buffer.left_col, 128);
  EXPECT_EQ(current_buffer.cursor_col, 72);
  finish_drawing();
  EXPECT_EQ(screen_violation(), "");
}

TEST_F(Window, ColumnsOfALineLongerThan32767KeepCountingAndScrolling) {
  auto digits = [](int n) {
    std::string line;
    for (int c = 0; c < n; ++c) line += static_cast<char>('0' + c % 10);
    return line;
  };
  show("short\n" + digits(70000) + "\n" + digits(70005) + "\n");
  goto_line(1);
  line_end();
  EXPECT_EQ(cursor_column(), 70000);
  EXPECT_EQ(current_buffer.left_col, 69936);  // whole steps of 16, the cursor in the window
  EXPECT_EQ(current_buffer.cursor_col, 64);
  EXPECT_EQ(window_violation(), "");
  finish_drawing();
  EXPECT_EQ(screen_violation(), "");  // every row drawn from column 69936
  cursor_down();  // the goal column holds on the next long line
  EXPECT_EQ(cursor_column(), 70000);
  cursor_up();
  cursor_up();  // and gives way on a short one, which scrolls back
  EXPECT_EQ(cursor_column(), 5);
  EXPECT_EQ(current_buffer.left_col, 0);
  finish_drawing();
  EXPECT_EQ(screen_violation(), "");
}

TEST_F(Window, TabRulerFollowsTheHorizontalScroll) {
  settings.line_rows[LINE_RULER] = 1;
  settings.tab_char = '!';
  settings.tab_width = 5;
  show(std::string(100, 'y'));
  build_ruler();
  claim_line(LINE_RULER);  // its row is the status line's too
  redraw_lines();
  EXPECT_EQ(row_text(1).substr(0, 11), "!\xCD\xCD\xCD\xCD!\xCD\xCD\xCD\xCD!");
  goto_offset(85);  // scrolls by 16: text column 16 at the left edge
  redraw_lines();
  EXPECT_EQ(current_buffer.left_col, 16);
  EXPECT_EQ(row_text(1).substr(0, 10), "\xCD\xCD\xCD\xCD!\xCD\xCD\xCD\xCD!");  // stops at 20, 25, ...
  EXPECT_EQ(row_text(1).size(), 80u);
}

TEST_F(Window, VerticalMovesKeepTheGoalColumnAndLandOnATab) {
  show("abc\tdef\n0123456789\nxy\n0123456789abcdef\n");
  goto_offset(8 + 5);  // line 2, column 5
  cursor_up();         // into the tab that covers columns 3-7
  EXPECT_EQ(current_buffer.cursor_offset, 3);
  EXPECT_EQ(cursor_column(), 3);
  cursor_right();
  EXPECT_EQ(cursor_column(), 8);
  cursor_left();       // back onto the tab's start
  EXPECT_EQ(cursor_column(), 3);
  goto_offset(8 + 9);  // column 9 of line 2
  cursor_down();       // a short line: its end
  EXPECT_EQ(cursor_column(), 2);
  cursor_down();       // the goal column comes back
  EXPECT_EQ(cursor_column(), 9);
  settings.keep_column = 1;  // goal reset: each move takes the current column
  cursor_up();
  cursor_down();
  EXPECT_EQ(cursor_column(), 2);
}

TEST_F(Window, DownStopsAtTheLastLineButTheWindowStillScrolls) {
  show(numbered(kBottom - kTop + 1));  // exactly fills the window, ends in a newline
  window_bottom();
  ASSERT_EQ(current_buffer.cursor_row, kBottom);
  const std::int32_t at = current_buffer.cursor_offset;
  EXPECT_EQ(cursor_down(), 0);
  EXPECT_EQ(current_buffer.cursor_offset, at);
  EXPECT_EQ(current_buffer.top_line, 1);  // scrolled by one line
  EXPECT_EQ(current_buffer.cursor_row, kBottom - 1);
  while (scroll_line_forward() == 1) {
  }
  EXPECT_EQ(current_buffer.top_line, kBottom - kTop);  // the last line; never the empty one after it
  EXPECT_EQ(window_violation(), "");
  // Page down is one way onto the position after the final newline.
  show("a\nb\nc\n");
  cursor_down();
  page_down();
  EXPECT_EQ(current_buffer.cursor_offset, 6);
  EXPECT_EQ(window_violation(), "");
}

TEST_F(Window, PageMovesPushTheCursorAlong) {
  show(numbered(100));
  goto_line(5);
  page_down();
  EXPECT_EQ(current_buffer.top_line, 10);
  EXPECT_EQ(cursor_line(), 15);  // pushed off the top: it moved with the window
  page_up();
  EXPECT_EQ(current_buffer.top_line, 0);
  EXPECT_EQ(cursor_line(), 15);  // still inside the window: it stays on its line
  window_bottom();
  page_up();  // nothing above: the window stays
  EXPECT_EQ(cursor_line(), kBottom - kTop);
  finish_drawing();
  EXPECT_EQ(screen_violation(), "");
}

TEST_F(Window, WordMovesStopAtWordAndSymbolRuns) {
  // Columns:  0         1         2         3
  //           0123456789012345678901234567890123
  show("  foo_bar, baz(qux)  ,; end\nnext");
  struct Case {
    std::int32_t from;
    bool right;
    std::int32_t to;
  };
  const Case cases[] = {
      {0, true, 2},    {2, true, 11},   {9, true, 11},   {11, true, 15}, {14, true, 15},
      {15, true, 21},  {18, true, 21},  {21, true, 24},  {24, true, 27}, {27, true, 27},  // 27: the line end
      {27, false, 24}, {24, false, 21}, {21, false, 15}, {15, false, 11}, {14, false, 11},
      {11, false, 2},  {9, false, 2},   {2, false, 0},   {5, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.right ? " right" : " left"));
    goto_offset(c.from);
    c.right ? word_right() : word_left();
    EXPECT_EQ(current_buffer.cursor_offset, c.to);
  }
}

TEST_F(Window, WrappingMovesCrossLineEndsOnlyWhereThereIsALine) {
  show("one\ntwo\n");
  struct Case {
    int wrap;
    std::int32_t from;
    int (*move)();
    std::int32_t to;
    int result;
  };
  const Case cases[] = {
      {1, 4, left_wrap, 3, 1},       {0, 4, left_wrap, 4, 0},       {1, 0, left_wrap, 0, 0},
      {1, 3, right_wrap, 4, 1},      {0, 3, right_wrap, 3, 0},      {1, 7, right_wrap, 7, 0},
      {1, 4, word_left_wrap, 3, 1},  {1, 3, word_right_wrap, 4, 1}, {0, 3, word_right_wrap, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " wrap " + std::to_string(c.wrap));
    settings.wrap_cursor = static_cast<std::int16_t>(c.wrap);
    goto_offset(c.from);
    EXPECT_EQ(c.move(), c.result);
    EXPECT_EQ(current_buffer.cursor_offset, c.to);
    EXPECT_EQ(window_violation(), "");
  }
}

TEST_F(Window, WhileAKeyWaitsARedrawStopsAfterTheCheckIntervalAndFinishesLater) {
  fresh_store(numbered(40));
  for (int chunk : {1, 3}) {
    SCOPED_TRACE(chunk);
    settings.redraw_chunk = static_cast<std::int16_t>(chunk);
    clear_window();
    screen.pending_key = 0x148;
    redraw_window();
    EXPECT_EQ(row_text(kTop + chunk - 1), "line " + std::to_string(chunk));
    EXPECT_EQ(row_text(kTop + chunk), "");
    EXPECT_TRUE(text_rows_pending());
    redraw_rows(REDRAW_PENDING, 0, 0);  // still waiting: another interval
    EXPECT_EQ(row_text(kTop + 2 * chunk - 1), "line " + std::to_string(2 * chunk));
    EXPECT_EQ(row_text(kTop + 2 * chunk), "");
    screen.pending_key = 0;
    redraw_rows(REDRAW_PENDING, 0, 0);
    EXPECT_FALSE(text_rows_pending());
    EXPECT_EQ(screen_violation(), "");
  }
  clear_window();
  screen.pending_key = 0x148;
  redraw_window();
  finish_drawing();  // a finishing redraw ignores the key
  EXPECT_EQ(screen.pending_key, 0x148);
  EXPECT_EQ(screen_violation(), "");
}

TEST_F(Window, BlockIsHighlightedOnlyWhenShownAndInOrder) {
  const int text_attr = settings.colours[COL_TEXT], block_attr = settings.colours[COL_BLOCK];
  struct Case {
    std::int32_t start, end;
    int show_block;
    std::string marked;  // row 2 then row 3, columns 0-9: B highlighted
  };
  const Case cases[] = {
      {3, 6, 1, "...BBB....|.........."},
      {6, 3, 1, "..........|.........."},  // end before start
      {3, 6, 0, "..........|.........."},
      {8, 13, 1, "........BB|BB........"},  // across the line end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    fresh_store("0123456789\n0123456789\n");
    current_buffer.marks[MARK_BLOCK_START] = c.start;
    current_buffer.marks[MARK_BLOCK_END] = c.end;
    settings.show_block = static_cast<std::int16_t>(c.show_block);
    redraw_window();
    std::string marked;
    for (int row : {kTop, kTop + 1}) {
      if (row != kTop) marked += '|';
      for (int col = 0; col < 10; ++col) {
        const int a = attribute_at(row, col);
        EXPECT_TRUE(a == text_attr || a == block_attr);
        marked += a == block_attr ? 'B' : '.';
      }
    }
    EXPECT_EQ(marked, c.marked);
    EXPECT_EQ(attribute_at(kTop + 2, 0), text_attr);
  }
  // A block that starts above the window top is already on at its first row.
  fresh_store(numbered(60));
  current_buffer.marks[MARK_BLOCK_START] = 0;
  current_buffer.marks[MARK_BLOCK_END] = 250;  // 3 characters into line 33
  goto_line(40);
  finish_drawing();
  ASSERT_EQ(current_buffer.top_line, 28);
  EXPECT_EQ(attribute_at(kTop, 0), block_attr);
  EXPECT_EQ(attribute_at(kTop + 4, 2), block_attr);
  EXPECT_EQ(attribute_at(kTop + 4, 3), text_attr);
  EXPECT_EQ(attribute_at(kBottom, 0), text_attr);
}

TEST_F(Window, DisplayCharactersAndControlCodesAreDrawnAsCells) {
  settings.tab_char = 0xAF;
  settings.eol_char = 0x14;
  settings.eot_char = 0x1A;
  show("a\tb\x08\x0D" "c\nlast");
  const std::string row = row_text(kTop);
  EXPECT_EQ(row, std::string("a\xAF      b\x08\x0D" "c\x14"));
  EXPECT_EQ(row_text(kTop + 1), "last\x1A");
  EXPECT_EQ(row_text(kTop + 2), "\x1A");  // below the text: the end of the text again
  EXPECT_EQ(screen_violation(), "");
}

TEST_F(Window, ScrollingOneLineMovesTheScreenAndKeepsTheCursorInside) {
  show(numbered(60));
  EXPECT_EQ(scroll_line_back(), 0);  // already at the start
  EXPECT_EQ(scroll_line_forward(), 1);
  EXPECT_EQ(current_buffer.top_line, 1);
  EXPECT_EQ(cursor_line(), 1);  // it was on the top row: it moved down first
  EXPECT_EQ(row_text(kTop), "line 2");
  EXPECT_EQ(row_text(kBottom), "line 24");
  window_bottom();
  EXPECT_EQ(scroll_line_back(), 1);
  EXPECT_EQ(current_buffer.cursor_row, kBottom);
  EXPECT_EQ(row_text(kTop), "line 1");
  EXPECT_EQ(window_violation(), "");
  EXPECT_EQ(screen_violation(), "");
}

}  // namespace
}  // namespace nib::test
