// Switching, resetting, recording and File Abort of the edit buffers.
#include <string>

#include "nib/commands/buffer_commands.h"
#include "buffer_fixture.h"
#include "nib/text/window.h"

namespace nib::test {
namespace {

// The lines hold letters, not numbers: line i is width copies of one letter, repeating after 26
// lines, and takes width + 1 bytes.
std::string numbered_lines(int count, int width) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(width, static_cast<char>('a' + i % 26)) + "\n";
  return text;
}

// Chunk and cursor pointers are compared as addresses, so a buffer must come back with its own
// chunks and not with an equal copy of the text.
void expect_same_record(const EditBuffer& a, const EditBuffer& b) {
  EXPECT_EQ(a.first_chunk, b.first_chunk);
  EXPECT_EQ(a.cursor.chunk, b.cursor.chunk);
  EXPECT_EQ(a.cursor.ptr, b.cursor.ptr);
  EXPECT_EQ(a.top.chunk, b.top.chunk);
  EXPECT_EQ(a.top.ptr, b.top.ptr);
  EXPECT_EQ(a.cursor_offset, b.cursor_offset);
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.cursor_row, b.cursor_row);
  EXPECT_EQ(a.cursor_col, b.cursor_col);
  EXPECT_EQ(a.left_col, b.left_col);
  EXPECT_EQ(a.top_line, b.top_line);
  EXPECT_EQ(a.marks, b.marks);
  EXPECT_STREQ(a.file_name, b.file_name);
  EXPECT_STREQ(a.temp_name, b.temp_name);
  EXPECT_STREQ(a.backup_name, b.backup_name);
  EXPECT_EQ(a.has_file, b.has_file);
  EXPECT_EQ(a.modified, b.modified);
}

using EditBufferTest = BufferTest;

TEST_F(EditBufferTest, SwitchingAwayAndBackRestoresEverything) {
  fill(0, numbered_lines(300, 100), true);
  goto_line(150);
  text_state.goal_col = 90;
  cursor_to_goal();  // scrolled right as well as down
  // Arbitrary values, not real positions, are enough because switching only has to carry them
  // along.
  current_buffer.marks = {5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1000, 2000, 13, 14};
  std::strcpy(current_buffer.temp_name, "c:\\src\\file1.$$$");
  std::strcpy(current_buffer.backup_name, "c:\\src\\file1.bak");
  // If these were still 0, a switch that lost the scroll position could pass unnoticed.
  ASSERT_GT(current_buffer.left_col, 0);
  ASSERT_GT(current_buffer.top_line, 0);
  const EditBuffer one = current_buffer;

  // Filling buffer 2 makes it current, which is the switch away from buffer 1.
  fill(1, "second buffer\n", false, 3);
  current_buffer.marks[MARK_TAG] = 7;
  const EditBuffer two = current_buffer;
  ASSERT_EQ(select_buffer(0), 0);
  expect_same_record(current_buffer, one);
  ASSERT_EQ(select_buffer(0), 0);  // selecting the current buffer changes nothing
  expect_same_record(current_buffer, one);
  ASSERT_EQ(select_buffer(1), 0);
  expect_same_record(current_buffer, two);
  // goal_col is not part of the buffer's record, so selecting has to set it from the screen column
  // plus the scroll: 3 + 0 here, not the 90 of buffer 1.
  EXPECT_EQ(text_state.goal_col, two.cursor_col + two.left_col);
}

TEST_F(EditBufferTest, SelectingOutsideTheFiveBuffersChangesNothing) {
  fill(2, "text", true, 2);
  const EditBuffer before = current_buffer;
  for (int i : {-1, 5, 99}) {
    EXPECT_EQ(select_buffer(i), -1);
    EXPECT_EQ(current_index, 2);
    expect_same_record(current_buffer, before);
  }
  // The command just past the last buffer command is not handled, which 0 reports.
  EXPECT_EQ(buffer_command(CMD_BUFFER_5 + 1), 0);
  EXPECT_EQ(current_index, 2);
}

TEST_F(EditBufferTest, BufferCommandsSelectAndRedraw) {
  fill(3, "four", false);
  select_buffer(0);
  standin_log().clear();
  // The buffer commands are consecutive numbers, so this one selects index 3.
  EXPECT_EQ(buffer_command(CMD_BUFFER_1 + 3), 1);
  EXPECT_EQ(current_index, 3);
  EXPECT_EQ(buffer_text(), "four");
  EXPECT_EQ(screen_text(2), "four");
}

TEST_F(EditBufferTest, SelectingPlacesTheCursorOnItsRememberedColumn) {
  // As start-up leaves a restored buffer: the column is set, the cursor not yet moved.
  fill(1, "\tabcdef\n", false);
  current_buffer.cursor_col = 10;
  // Leaving and returning is needed because selecting the buffer that is already current changes
  // nothing.
  select_buffer(0);
  select_buffer(1);
  // The tab is offset 0, then a is in column 8, b in 9 and c in 10, so column 10 is offset 3.
  EXPECT_EQ(current_buffer.cursor_offset, 3);  // the tab covers columns 0-7
  EXPECT_EQ(current_buffer.cursor_col, 10);
}

TEST_F(EditBufferTest, ResetKeepsOnlyTheFirstChunkAndClearsTheRecord) {
  fill(0, numbered_lines(100, 60), true);
  goto_line(60);
  current_buffer.marks.fill(77);
  TextChunk* first = current_buffer.first_chunk;
  // The 6100 bytes have to span several chunks, or the removal of the later ones would go
  // untested.
  ASSERT_GT(chunk_lengths().size(), 2u);
  reset_buffer();
  EXPECT_EQ(current_buffer.first_chunk, first);
  EXPECT_EQ(chunk_lengths(), std::vector<int>{0});
  EXPECT_EQ(current_buffer.cursor.ptr, first->text);
  EXPECT_EQ(current_buffer.top.ptr, first->text);
  EXPECT_EQ(current_buffer.cursor_offset, 0);
  EXPECT_EQ(current_buffer.length, 0);
  EXPECT_EQ(current_buffer.top_line, 0);
  // cursor_row counts from the top of the screen, so its start value is the window's first row and
  // not 0.
  EXPECT_EQ(current_buffer.cursor_row, screen.window_top_row);
  EXPECT_EQ(current_buffer.cursor_col, 0);
  EXPECT_EQ(current_buffer.left_col, 0);
  EXPECT_EQ(current_buffer.marks, (std::array<std::int32_t, MARK_COUNT>{}));
  EXPECT_STREQ(current_buffer.file_name, "");
  EXPECT_EQ(current_buffer.has_file, 0);
  EXPECT_EQ(current_buffer.modified, 0);
  EXPECT_EQ(store_violation(), "");
}

TEST_F(EditBufferTest, RecordingAScrolledWindowStoresTheTrueLineAndColumn) {
  settings.hscroll_step = 8;
  struct Case {
    int lines;
    std::int32_t line;
  };
  // The second text has more lines than a 16-bit count holds.
  for (Case c : {Case{300, 150}, Case{40000, 39000}}) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    fresh_store();
    fill(3, numbered_lines(c.lines, 90), false);
    goto_line(c.line);
    text_state.goal_col = 85;
    cursor_to_goal();
    ASSERT_EQ(current_buffer.left_col, 8);   // scrolled right by one step
    ASSERT_EQ(current_buffer.top_line, c.line - 12);  // and down
    record_buffer(3);
    // The cursor is 12 rows below the top line, so the recorded line is the sum, 138 + 12 = 150 in
    // the first case.
    EXPECT_EQ(settings.buffer_places[3].line, c.line);
    EXPECT_EQ(settings.buffer_places[3].line, text_line());
    // The scroll is added to the screen column: 8 + 77 = 85.
    EXPECT_EQ(settings.buffer_places[3].column, 85);
    EXPECT_STREQ(settings.buffer_files[3], "c:\\src\\file4.c");
  }
}

TEST_F(EditBufferTest, FileAbortAsksOnlyForAModifiedBuffer) {
  struct Case {
    bool modified;
    int answer;
    bool abandoned;
    std::vector<std::string> log;
  };
  // Both y and q abandon the text, and neither logs a save; n and Esc both keep it. The first
  // answer goes unused, as an unmodified buffer brings no question.
  const Case cases[] = {
      {false, 0, true, {}},
      {true, 'n', false, {"ask 19 1"}},
      {true, 27, false, {"ask 19 1"}},
      {true, 'y', true, {"ask 19 1"}},
      {true, 'q', true, {"ask 19 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer " + std::to_string(c.answer));
    fresh_store();
    fill(0, "some text\n", c.modified, 4);
    ask_script({c.answer});
    standin_log().clear();
    EXPECT_EQ(abort_command(), c.abandoned ? 1 : 0);
    EXPECT_EQ(current_buffer.length, c.abandoned ? 0 : 10);
    EXPECT_EQ(standin_log(), c.log);
  }
}

}  // namespace
}  // namespace nib::test
