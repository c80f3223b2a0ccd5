// The conversions and the refill on the headless screen, where the whole
// program cannot reach: the batched tab conversion against the edits it
// stands for, one run at a time, over texts of many chunks; a break; running
// out of memory; right margins beyond the scratch line.
#include "nib/commands/formatting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/screen_state.h"
#include "nib/text/editing.h"
#include "nib/text/text_store.h"
#include "tests/nib/menus/menu_fixture.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

using Marks = std::array<std::int32_t, MARK_COUNT>;

// A text and its marks, edited as the store's own deletion and insertion
// move them.
struct Model {
  std::string text;
  Marks marks;
  void erase(std::int32_t x, std::int32_t n) {
    text.erase(static_cast<std::size_t>(x), static_cast<std::size_t>(n));
    for (std::int32_t& m : marks) {
      if (m > x) m = std::max(m - n, x);
    }
  }
  void insert(std::int32_t x, const std::string& s) {
    text.insert(static_cast<std::size_t>(x), s);
    for (std::int32_t& m : marks) {
      if (m > x) m += static_cast<std::int32_t>(s.size());
    }
  }
};

// The conversion one run at a time: a run of the looked-for blank that ends
// inside the n characters is deleted and its blanks inserted in its place.
void convert_step_by_step(Model& m, std::int32_t x, std::int32_t col, std::int32_t n, bool to_tabs, int width) {
  const char looked = to_tabs ? ' ' : '\t';
  bool open = false;
  std::int32_t run_start = 0, run_col = 0;
  for (; n > 0 && x < static_cast<std::int32_t>(m.text.size()); --n) {
    const char c = m.text[static_cast<std::size_t>(x)];
    if (c == looked) {
      if (!open) {
        open = true;
        run_start = x;
        run_col = col + 1;
      }
    } else if (open) {
      open = false;
      const std::int32_t end_col = col + 1;
      if (!to_tabs || run_col / width != end_col / width) {
        std::string blanks;
        append_blanks(blanks, run_col - 1, end_col - run_col, to_tabs);
        m.erase(run_start, x - run_start);
        m.insert(run_start, blanks);
        x = run_start + static_cast<std::int32_t>(blanks.size());
      }
    }
    col = c == '\n' ? 0 : c == '\t' ? (col / width + 1) * width : col + 1;
    ++x;
  }
}

class Formatting : public MenuTest {
 protected:
  static std::int32_t window_line() { return current_buffer.top_line + current_buffer.cursor_row - screen.window_top_row; }
  static std::int32_t text_line() {
    const std::string t = buffer_text();
    return static_cast<std::int32_t>(std::count(t.begin(), t.begin() + current_buffer.cursor_offset, '\n'));
  }
};

TEST_F(Formatting, BatchedTabConversionLeavesWhatTheEditsOneByOneLeave) {
  std::mt19937 random(5);
  const char pieces[] = {' ', ' ', ' ', '\t', '\t', 'a', 'b', '\n'};
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::string text;
    const std::size_t size = 200 + random() % 12000;  // up to six chunks and more
    while (text.size() < size) {
      text += pieces[random() % sizeof pieces];
      if (random() % 3000 == 0) text += std::string(3000, 'a');  // a chunk with nothing to replace
    }
    const bool to_tabs = random() % 2 == 0;
    settings.tab_width = static_cast<std::int16_t>(std::array{8, 4, 3, 1, 40}[random() % 5]);
    start(text);
    Marks marks{};
    for (std::int32_t& m : marks) m = static_cast<std::int32_t>(random() % (size + 1));
    current_buffer.marks = marks;
    const auto from = static_cast<std::int32_t>(random() % size);
    cursor_at(from);
    const std::int32_t col = current_buffer.cursor_col + current_buffer.left_col;
    const auto n = static_cast<std::int32_t>(random() % (size - static_cast<std::size_t>(from) + 50));
    current_buffer.marks = marks;
    const std::ptrdiff_t deleted_before = text_state.del_end - text_state.del_text;

    Model model{text, marks};
    convert_step_by_step(model, from, col, n, to_tabs, settings.tab_width);
    convert_tabs(n, to_tabs);

    ASSERT_EQ(buffer_text(), model.text);
    EXPECT_EQ(current_buffer.marks, model.marks);
    EXPECT_EQ(store_violation(), "");
    EXPECT_EQ(current_buffer.cursor_offset, from);  // back where the walk began,
    EXPECT_EQ(window_line(), text_line());          // with the window's line right
    EXPECT_EQ(text_state.del_end - text_state.del_text, deleted_before);  // the deletion buffer untouched
  }
  settings.tab_width = 8;
}

TEST_F(Formatting, TabConversionOutOfMemoryStopsWithEveryColumnKept) {
  // Tabbed lines over several chunks: spaces for the tabs need more chunks
  // than there are.
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += "\tx\t" + std::to_string(i) + "\n";
  auto as_spaces = [](const std::string& t) {
    Model m{t, {}};
    convert_step_by_step(m, 0, 0, static_cast<std::int32_t>(t.size()), false, 8);
    return m.text;
  };
  start(text);
  store_alloc_fail(6);
  with_script({key(kEsc)}, [&] {
    convert_tabs(static_cast<std::int32_t>(text.size()), false);
    return 0;
  });
  store_alloc_fail(-1);
  ASSERT_EQ(waits().size(), 1u);
  EXPECT_EQ(row_text(waits()[0], screen.message_row), "No more room for text buffer : Press Esc");
  const std::string after = buffer_text();
  EXPECT_NE(after, text);
  EXPECT_NE(after, as_spaces(text));
  EXPECT_EQ(as_spaces(after), as_spaces(text));
  EXPECT_EQ(store_violation(), "");
}

TEST_F(Formatting, ABreakStopsAWalkAtTheLineItEnds) {
  start("\ta\n\tb\n\tc\n");
  set_interrupt_flag(INTERRUPT_BREAK);
  with_script({key(kEsc)}, [] {
    convert_tabs(current_buffer.length, false);
    return 0;
  });
  EXPECT_EQ(row_text(waits().back(), screen.message_row).rfind("Command interrupted", 0), 0u);
  EXPECT_EQ(buffer_text(), "        a\n\tb\n\tc\n");
  EXPECT_EQ(current_buffer.cursor_offset, 0);
  EXPECT_EQ(window_line(), text_line());
}

// Words of five letters and a blank: a paragraph of `words` of them.
std::string words(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(5, static_cast<char>('a' + i % 26)) + " ";
  return s;
}

TEST_F(Formatting, RefillOutOfMemoryKeepsTheTextOfTheLineThatDidNotFit) {
  // Full chunks of lines 64 long: the first refilled line is a character
  // longer than its source (a newline after the blank it breaks at), and no
  // chunk can be had for it.
  std::string text;
  for (int i = 0; i < 32; ++i) text += words(10) + std::string(3, 'z') + "\n";
  ASSERT_EQ(text.size() % CHUNK_TEXT_MAX, 0u);
  start(text);
  settings.right_margin = 40;
  current_buffer.marks[MARK_TAG] = 40;
  store_alloc_fail(0);
  with_script({key(kEsc)}, [&] {
    reformat_range(static_cast<std::int32_t>(text.size()));
    return 0;
  });
  store_alloc_fail(-1);
  ASSERT_EQ(waits().size(), 1u);
  EXPECT_EQ(row_text(waits()[0], screen.message_row), "Out of memory - part of line lost : Press Esc");
  // The line that did not fit keeps its source text, and the refill stops.
  EXPECT_EQ(buffer_text(), text);
  EXPECT_EQ(current_buffer.marks[MARK_TAG], 40);
  EXPECT_EQ(store_violation(), "");

  // With memory, the same refill goes through.
  reformat_range(static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(buffer_text().substr(0, 42), "aaaaa bbbbb ccccc ddddd eeeee fffff\nggggg ");
  settings.left_margin = 0;
  settings.right_margin = 0;
}

TEST_F(Formatting, RightMarginsBeyondTheScratchLineRefillUpToColumn254) {
  start(words(200) + "\n\n");
  settings.right_margin = 1000;
  reformat_range(current_buffer.length);
  const std::string after = buffer_text();
  std::size_t longest = 0, at = 0;
  for (std::size_t end = after.find('\n'); end != std::string::npos; at = end + 1, end = after.find('\n', at)) {
    longest = std::max(longest, end - at);
  }
  EXPECT_GT(longest, 240u);
  EXPECT_LE(longest, static_cast<std::size_t>(kMaxFormatMargin));
  EXPECT_EQ(store_violation(), "");

  // A left margin at or past the bounded right one: nothing to refill into.
  settings.left_margin = 300;
  with_script({key(kEsc)}, [] { return format_command(); });
  ASSERT_EQ(waits().size(), 1u);
  EXPECT_EQ(row_text(waits()[0], screen.message_row), "Cannot format - margins not set : Press Esc");
  settings.left_margin = 0;
  settings.right_margin = 0;
}

}  // namespace
}  // namespace nib::test
