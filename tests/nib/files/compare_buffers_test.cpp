// Comparing two buffers from their cursors, and the cOmpare command.
#include <string>

#include "nib/commands/buffer_commands.h"
#include "buffer_fixture.h"
#include "nib/screen/colours.h"
#include "nib/screen/screen_state.h"

namespace nib::test {
namespace {

using CompareTest = BufferTest;

TEST_F(CompareTest, CursorsEndOnTheFirstDifference) {
  struct Case {
    const char* name;
    std::string mine;
    std::int32_t my_cursor;
    std::string other;
    std::int32_t other_cursor;
    // 1 when the other text is used up without a difference, even if this one goes on; 0 at a
    // difference or when this one ends first.
    int result;
    std::int32_t my_end, other_end;
  };
  // The shared part is 3001 + 5001 = 8002 bytes. With the four letters of "tail" the difference
  // lies at 8006, and at 8008 in the other buffer, where "zz" comes first.
  const std::string lines = std::string(3000, 'x') + "\n" + std::string(5000, 'y') + "\n";
  const Case cases[] = {
      {"same text", "abc\ndef\n", 0, "abc\ndef\n", 0, 1, 8, 8},
      {"third character differs", "abc", 0, "abd", 0, 0, 2, 2},
      {"the other runs out first", "abcdef", 0, "abc", 0, 1, 3, 3},
      {"this one runs out first", "abc", 0, "abcdef", 0, 0, 3, 3},
      {"from other cursors", "--abq", 2, "xxxabc", 3, 0, 4, 5},
      {"case counts", "Abc", 0, "abc", 0, 0, 0, 0},
      {"over chunks and lines", lines + "tail1", 0, "zz" + lines + "tail2", 2, 0, 8006, 8008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_store();
    // The other buffer is filled first because the last one filled stays current, and the
    // comparison starts from the current one.
    fill(1, c.other, false, c.other_cursor);
    fill(0, c.mine, false, c.my_cursor);
    EXPECT_EQ(compare_buffers(1), c.result);
    EXPECT_EQ(current_index, 0);
    EXPECT_EQ(current_buffer.cursor_offset, c.my_end);
    EXPECT_EQ(window_line(), text_line());
    EXPECT_EQ(store_violation(), "");
    EXPECT_EQ(screen.pending_key, 0);
    select_buffer(1);
    EXPECT_EQ(current_buffer.cursor_offset, c.other_end);
    EXPECT_EQ(window_line(), text_line());
    EXPECT_EQ(store_violation(), "");
  }
}

TEST_F(CompareTest, RefusesItselfAndBuffersThatDoNotExist) {
  fill(2, "abc", false);
  // Index 2 is the current buffer; -1 and 5 lie just outside the valid 0 to 4.
  for (int other : {2, -1, 5}) EXPECT_EQ(compare_buffers(other), -1);
  EXPECT_EQ(current_index, 2);
}

TEST_F(CompareTest, AnInterruptionMovesNoCursor) {
  fill(1, "one\ntwo\nthree\n", false);
  fill(0, "one\ntwo\nthree\n", false);
  set_interrupt_flag(INTERRUPT_BREAK);  // Ctrl-Break before the first newline is reached
  // The texts are equal, so 0 comes from the interruption alone; a full run would return 1 with
  // both cursors at 14.
  EXPECT_EQ(compare_buffers(1), 0);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 39"});
  EXPECT_EQ(current_buffer.cursor_offset, 0);
  select_buffer(1);
  EXPECT_EQ(current_buffer.cursor_offset, 0);
}

TEST_F(CompareTest, CompareCommandOffersAnotherBuffer) {
  struct Case {
    int current;
    int offered;  // the buffer choice highlighted first (0-4)
    KeyCode key;  // what the user types in the buffer choice
    std::vector<std::string> log;
    std::int32_t cursor_after;
  };
  const Case cases[] = {
      {0, 1, '3', {}, 2},            // buffer 1 current: buffer 2 offered
      {2, 0, '1', {}, 2},            // otherwise buffer 1 offered
      {0, 1, 27, {}, 0},             // Esc: nothing
      {0, 1, '1', {"error 25"}, 0},  // the buffer itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("current " + std::to_string(c.current) + ", key " + std::to_string(c.key));
    fresh_store();
    // Only the chosen buffer gets "abX", so a real comparison stops at offset 2. Esc gives 27 - 49
    // = -22, which matches no buffer.
    const int chosen = c.key - '1';
    for (int i = 0; i < 3; ++i) fill(i, i == chosen ? "abX" : "abc", false);
    select_buffer(c.current);
    watch_messages();
    key_script({c.key});
    // The command returns 1 once a comparison was made, even though these end at a difference, for
    // which compare_buffers returns 0.
    EXPECT_EQ(compare_command(), c.cursor_after != 0 ? 1 : 0);
    EXPECT_EQ(standin_log(), c.log);
    EXPECT_EQ(current_buffer.cursor_offset, c.cursor_after);
    // The choice bar "1 2 3 4 5" on the bar row, the offered buffer highlighted.
    ASSERT_FALSE(screens_at_waits().empty());
    // The digits stand two columns apart, so index 1 is the digit 2 in column 2.
    EXPECT_EQ(char_at(0, 0, 2 * c.offered), '1' + c.offered);
    EXPECT_EQ(attribute_at(0, 0, 2 * c.offered), colour(COL_MENUBAR_SEL));
  }
}

}  // namespace
}  // namespace nib::test
