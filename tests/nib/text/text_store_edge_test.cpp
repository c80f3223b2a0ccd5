// The text store's edge cases, in units of the chunk capacity so that both
// the real and the tiny build check the same shapes.
#include <gtest/gtest.h>

#include <string>

#include "nib/files/buffers.h"
#include "tests/nib/standin_log.h"
#include "store_check.h"
#include "tests/nib/message_watch.h"

namespace nib::test {
namespace {

constexpr int CAP = CHUNK_TEXT_MAX;

std::string letters(int n, char first = 'a') {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

class TextStoreEdge : public ::testing::Test {
 protected:
  void SetUp() override { open_message_screen(); }  // the store reports failures there
  void TearDown() override {
    store_release();
    close_message_screen();
  }
  void expect_sound() { EXPECT_EQ(store_violation(), ""); }
};

TEST_F(TextStoreEdge, EmptyBufferIsOneEmptyChunkAndDeleteDoesNothing) {
  fresh_store();
  EXPECT_EQ(chunk_lengths(), std::vector<int>{0});
  EXPECT_EQ(*current_buffer.cursor.ptr, '\0');
  text_delete(5, nullptr);
  EXPECT_EQ(current_buffer.length, 0);
  EXPECT_EQ(current_buffer.modified, 0);
  expect_sound();
}

TEST_F(TextStoreEdge, TypingAtTheEndOfAFullLastChunkGoesIntoANewChunk) {
  fresh_store(letters(CAP));
  put_cursor(CAP);
  insert_or_report("x", 1);
  TextChunk* second = current_buffer.first_chunk->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(current_buffer.cursor.chunk, second);  // normalised onto the new character
  EXPECT_EQ(*current_buffer.cursor.ptr, 'x');
  pos_step(current_buffer.cursor, 1);  // the cursor moves past what was typed
  ++current_buffer.cursor_offset;
  insert_or_report("y", 1);
  EXPECT_EQ(buffer_text(), letters(CAP) + "xy");
  expect_sound();
}

// A full chunk takes h + CAP + q characters at its middle h: the cursor's
// chunk fills up, whole chunks follow, then the old tail, which the last
// chunk written absorbs when both fit.
TEST_F(TextStoreEdge, LargeInsertIntoAFullChunkKeepsTextOrder) {
  const int h = CAP / 2;
  struct Case {
    int q;
    std::vector<int> lengths;
  };
  for (const Case& c : {Case{CAP / 4, {CAP, CAP, CAP / 4 + h}}, Case{3 * CAP / 4, {CAP, CAP, 3 * CAP / 4, h}}}) {
    SCOPED_TRACE("q = " + std::to_string(c.q));
    std::string old = letters(CAP, 'A');
    fresh_store(old);
    put_cursor(h);
    std::string add = letters(h + CAP + c.q);
    EXPECT_EQ(text_insert(static_cast<std::int32_t>(add.size()), add.data()), 0);
    EXPECT_EQ(buffer_text(), old.substr(0, h) + add + old.substr(h));
    EXPECT_EQ(chunk_lengths(), c.lengths);
    EXPECT_EQ(current_buffer.cursor_offset, h);
    EXPECT_EQ(*current_buffer.cursor.ptr, 'a');
    expect_sound();
  }
}

TEST_F(TextStoreEdge, MarksAroundAnInsertion) {
  fresh_store(letters(2 * CAP));
  put_cursor(CAP / 2);
  auto& marks = current_buffer.marks;
  marks[MARK_TAG] = CAP / 2;          // exactly at the cursor: stays before the text
  marks[1] = CAP / 2 + 1;             // one later: moves
  marks[MARK_RETURN] = CAP / 2 - 1;   // before: stays
  text_insert(3, "123");
  EXPECT_EQ(marks[MARK_TAG], CAP / 2);
  EXPECT_EQ(marks[1], CAP / 2 + 4);
  EXPECT_EQ(marks[MARK_RETURN], CAP / 2 - 1);
  EXPECT_EQ(current_buffer.modified, 1);
}

TEST_F(TextStoreEdge, MarksAroundADeletion) {
  fresh_store(letters(3 * CAP));
  put_cursor(CAP);
  auto& marks = current_buffer.marks;
  marks[MARK_BLOCK_START] = CAP + 1;      // inside the range: onto the cursor
  marks[MARK_BLOCK_END] = 2 * CAP;        // the range's end: onto the cursor
  marks[MARK_MOVE] = 2 * CAP + 1;         // behind: moves back by the count
  marks[MARK_TAG] = CAP;                  // at the cursor: unchanged
  std::string out(CAP, '?');
  text_delete(CAP, out.data());
  EXPECT_EQ(out, letters(3 * CAP).substr(CAP, CAP));
  EXPECT_EQ(marks[MARK_BLOCK_START], CAP);
  EXPECT_EQ(marks[MARK_BLOCK_END], CAP);
  EXPECT_EQ(marks[MARK_MOVE], CAP + 1);
  EXPECT_EQ(marks[MARK_TAG], CAP);
  expect_sound();
}

TEST_F(TextStoreEdge, DeletingFromTheStartOfAMiddleChunk) {
  fresh_store(letters(4 * CAP));
  ASSERT_EQ(chunk_lengths(), (std::vector<int>{CAP, CAP, CAP, CAP}));
  put_cursor(CAP);
  TextChunk* cursor_chunk = current_buffer.cursor.chunk;
  text_delete(2 * CAP + 1, nullptr);  // all of chunks 2 and 3, one character of 4
  EXPECT_EQ(chunk_lengths(), (std::vector<int>{CAP, CAP - 1}));
  EXPECT_EQ(current_buffer.cursor.chunk, cursor_chunk);  // kept; what was left merged into it
  EXPECT_EQ(buffer_text(), letters(4 * CAP).substr(0, CAP) + letters(4 * CAP).substr(3 * CAP + 1));
  expect_sound();
}

TEST_F(TextStoreEdge, DeletingEverythingKeepsTheOnlyChunk) {
  fresh_store(letters(CAP - 1));
  TextChunk* only = current_buffer.first_chunk;
  text_delete(CAP - 1, nullptr);
  EXPECT_EQ(current_buffer.first_chunk, only);
  EXPECT_EQ(chunk_lengths(), std::vector<int>{0});
  // A request beyond the text deletes what is there and keeps the length exact.
  fresh_store(letters(2 * CAP + 1));
  put_cursor(CAP);
  text_delete(10 * CAP, nullptr);
  EXPECT_EQ(current_buffer.length, CAP);
  expect_sound();
}

TEST_F(TextStoreEdge, LineWalksAtTheEndOfTheText) {
  std::string text = letters(CAP) + "\n" + letters(CAP + 1);  // last line without '\n'
  fresh_store(text);
  put_cursor(CAP + 2);
  TextPos p = current_buffer.cursor;
  EXPECT_EQ(pos_next_line(p), CAP);  // the rest of the last line
  EXPECT_EQ(*p.ptr, '\0');
  EXPECT_EQ(pos_offset(p), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(pos_line_start(p), CAP + 1);
  EXPECT_EQ(pos_offset(p), CAP + 1);
}

TEST_F(TextStoreEdge, SeekToTheEndAndToAChunkBoundary) {
  std::string text = letters(CAP - 1) + "\n" + letters(CAP - 1) + "\n" + letters(3);
  fresh_store(text);
  ASSERT_EQ(chunk_lengths().size(), 3u);
  TextPos p = current_buffer.cursor;
  EXPECT_EQ(pos_seek(p, 0, static_cast<std::int32_t>(text.size())), 2);
  EXPECT_EQ(*p.ptr, '\0');
  EXPECT_EQ(p.chunk->next, nullptr);
  EXPECT_EQ(pos_seek(p, static_cast<std::int32_t>(text.size()), CAP), -1);
  EXPECT_EQ(p.chunk, current_buffer.first_chunk->next);  // first character of the later chunk
  EXPECT_EQ(p.ptr, p.chunk->text);
  EXPECT_EQ(pos_seek(p, CAP, 0), -1);
  EXPECT_EQ(p.ptr, current_buffer.first_chunk->text);
}

TEST_F(TextStoreEdge, RunningOutOfMemoryDuringALargeInsertion) {
  fresh_store(letters(CAP));
  put_cursor(CAP / 2);
  std::string add = letters(5 * CAP, 'A');
  store_alloc_fail(2);  // the split and one more chunk, then nothing
  EXPECT_EQ(insert_or_report(add.data(), static_cast<std::int32_t>(add.size())), -1);
  store_alloc_fail(-1);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 18"});  // shown once
  std::int32_t kept = current_buffer.length - CAP;
  EXPECT_EQ(kept, CAP / 2 + CAP);  // the cursor chunk's room and one chunk
  EXPECT_EQ(buffer_text(), letters(CAP).substr(0, CAP / 2) + add.substr(0, kept) + letters(CAP).substr(CAP / 2));
  expect_sound();
}

// When the split fails, only the room in the cursor's chunk is filled and
// the tail stays right behind it, even if later allocations would succeed.
TEST_F(TextStoreEdge, FailedSplitFillsOnlyTheCursorChunk) {
  std::string old = letters(CAP - 2);
  fresh_store(old);
  put_cursor(1);
  store_alloc_fail(0, 1);
  std::string add = letters(2 * CAP, 'A');
  EXPECT_EQ(text_insert(static_cast<std::int32_t>(add.size()), add.data()), 2 * CAP - 2);
  store_alloc_fail(-1);
  EXPECT_EQ(buffer_text(), old.substr(0, 1) + "AB" + old.substr(1));
  expect_sound();
}

TEST_F(TextStoreEdge, StoreInitReportsEveryFailedAllocation) {
  store_release();
  // Two side buffers and five first chunks.
  for (int n = 0; n < 7; ++n) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(n));
    standin_log().clear();
    store_alloc_fail(n, 1);
    EXPECT_EQ(store_init(), 0);
    EXPECT_EQ(standin_log(), std::vector<std::string>{"error 18"});
    EXPECT_EQ(text_state.del_text, nullptr);
    EXPECT_EQ(current_buffer.first_chunk, nullptr);
  }
  store_alloc_fail(7, 1);
  EXPECT_EQ(store_init(), 1);
  store_alloc_fail(-1);
  for (int i = BUFFER_COUNT - 1; i >= 0; --i) {
    select_buffer(i);
    EXPECT_EQ(chunk_lengths(), std::vector<int>{0});
    expect_sound();
  }
  EXPECT_EQ(text_state.del_end, text_state.del_text);
}

}  // namespace
}  // namespace nib::test
