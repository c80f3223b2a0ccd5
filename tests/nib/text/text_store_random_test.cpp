// The text store against a plain string model: random inserts, deletes,
// seeks, steps and line walks, with every invariant checked after each step,
// also while chunk allocation fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "nib/base/edit_buffer.h"
#include "store_check.h"
#include "tests/nib/message_watch.h"

namespace nib::test {
namespace {

// The tiny build runs long walks over short texts; the real capacity fewer
// steps, so that the sanitizer build stays quick.
constexpr int kSteps = CHUNK_TEXT_MAX > 64 ? 300 : 1500;
// An insertion may still start at exactly this length and add up to 3 * CHUNK_TEXT_MAX + 2
// characters, so the longest text is 15 * CHUNK_TEXT_MAX + 2.
constexpr std::int32_t kLargest = 12 * CHUNK_TEXT_MAX;  // texts beyond this only shrink

// The expected state, held as plain offsets into one string. Each operation changes it alongside
// the store, and the two are compared after every step.
struct Model {
  std::string text;
  std::int32_t cursor = 0;
  std::int32_t top = 0;
  std::array<std::int32_t, MARK_COUNT> marks{};

  // Counts in the half-open range [from, to), so from must not exceed to.
  std::int32_t newlines(std::int32_t from, std::int32_t to) const {
    return static_cast<std::int32_t>(std::count(text.begin() + from, text.begin() + to, '\n'));
  }
};

// Drives the store and the model in step. A failed ASSERT leaves only the member function it
// stands in, so run asks HasFatalFailure after each step to stop the whole sequence.
class RandomStore {
 public:
  // On the headless screen, where the store reports failed allocations.
  explicit RandomStore(unsigned seed) : rng_(seed) {
    open_message_screen();
    fresh_store();
  }
  ~RandomStore() {
    store_release();
    close_message_screen();
  }

  void run(int steps, bool failing_allocation) {
    for (int step = 0; step < steps; ++step) {
      int op = pick(0, 9);
      if (failing_allocation && pick(0, 3) == 0) {
        // "Succeed n times, then fail": sometimes for good, sometimes once.
        store_alloc_fail(pick(0, 3), pick(0, 1) ? 1 : 0x7FFFFFFF);
      }
      // Changing op itself, not just the call, makes the trace in check name the operation that
      // really ran.
      if (op <= 2 && length() > kLargest) op = 3;
      if (op <= 2) insert();
      else if (op <= 4) erase();
      else if (op == 5) seek();
      else if (op == 6) step_around();
      else if (op == 7) walk_lines();
      else if (op == 8) copy();
      else set_mark();
      // The limit covers one operation only; the next step starts with allocation working again.
      store_alloc_fail(-1);
      check(step, op);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  std::string random_text(int n) {
    static const char alphabet[] = "abc\n\t \xE9";
    std::string s;
    // sizeof counts the closing NUL, so the last index is 8 - 2 = 6. A NUL must not get into the
    // text, because store_violation rejects it.
    for (int i = 0; i < n; ++i) s += alphabet[pick(0, sizeof alphabet - 2)];
    return s;
  }

  std::int32_t length() const { return static_cast<std::int32_t>(m_.text.size()); }

  // Keeps the window top at or before the cursor, as the window does.
  void move_cursor(std::int32_t target) {
    EditBuffer& b = current_buffer;
    // pos_seek returns the newlines crossed, negative when going back: in "a\nb\nc", going from 4
    // to 1 gives -2. The model's cursor keeps its old value until that count has been compared.
    std::int32_t crossed = pos_seek(b.cursor, b.cursor_offset, target);
    ASSERT_EQ(crossed, target >= m_.cursor ? m_.newlines(m_.cursor, target) : -m_.newlines(target, m_.cursor));
    b.cursor_offset = m_.cursor = target;
    m_.top = pick(0, target);
    b.top = b.cursor;
    pos_seek(b.top, target, m_.top);
  }

  void insert() {
    std::string s = random_text(pick(0, 3 * CHUNK_TEXT_MAX + 2));
    // The result is the number of characters that found no room, so under failing allocation only
    // the first k enter the model. The cursor stays in front of the new text, and a mark exactly
    // at the cursor stays with it.
    std::int32_t left = text_insert(static_cast<std::int32_t>(s.size()), s.data());
    std::int32_t k = static_cast<std::int32_t>(s.size()) - left;
    ASSERT_GE(left, 0);
    m_.text.insert(m_.cursor, s.substr(0, k));
    for (auto& mark : m_.marks) {
      if (mark > m_.cursor) mark += k;
    }
  }

  void erase() {
    std::int32_t n = pick(0, 3 * CHUNK_TEXT_MAX);
    std::string saved(n, '?');
    text_delete(n, saved.data());
    // n may reach past the end of the text; only k characters are deleted, and the rest of saved
    // is not compared.
    std::int32_t k = std::min(n, length() - m_.cursor);
    ASSERT_EQ(saved.substr(0, k), m_.text.substr(m_.cursor, k));
    m_.text.erase(m_.cursor, k);
    for (auto& mark : m_.marks) {
      // Marks inside the deleted range land on the cursor. With the cursor at 10 and k = 5, a mark
      // at 12 becomes 10 and one at 20 becomes 15.
      if (mark > m_.cursor) mark = std::max(mark - k, m_.cursor);
    }
  }

  void seek() { move_cursor(pick(0, length())); }

  void step_around() {
    std::int32_t n = pick(-2 * CHUNK_TEXT_MAX - 1, 2 * CHUNK_TEXT_MAX + 1);
    TextPos p = current_buffer.cursor;
    // Steps a copy, so that pos_distance can still measure from the unmoved cursor. A step past
    // either end of the text must stop there, hence the clamp.
    pos_step(p, n);
    std::int32_t expected = std::clamp(m_.cursor + n, 0, length());
    ASSERT_EQ(pos_offset(p), expected);
    ASSERT_EQ(pos_distance(p, current_buffer.cursor), expected - m_.cursor);
    move_cursor(expected);
  }

  void walk_lines() {
    const std::string& t = m_.text;
    std::int32_t at = m_.cursor;
    std::int32_t line_start = at;
    while (line_start > 0 && t[line_start - 1] != '\n') --line_start;
    std::int32_t line_end = static_cast<std::int32_t>(std::min(t.find('\n', at), t.size()));

    // Each walk starts from a new copy of the cursor. For "ab\ncd" with the cursor at 1 the three
    // results are 1, 2 and 2. On a last line without a newline, pos_rest_of_line still counts one
    // extra while pos_next_line does not: at offset 4 they give 2 and 1.
    TextPos p = current_buffer.cursor;
    ASSERT_EQ(pos_line_start(p), at - line_start);
    ASSERT_EQ(pos_offset(p), line_start);
    p = current_buffer.cursor;
    ASSERT_EQ(pos_rest_of_line(p), line_end - at + 1);
    ASSERT_EQ(pos_offset(p), line_end);
    p = current_buffer.cursor;
    std::int32_t next = line_end < length() ? line_end + 1 : line_end;
    ASSERT_EQ(pos_next_line(p), next - at);
    ASSERT_EQ(pos_offset(p), next);
  }

  void copy() {
    std::int32_t n = pick(0, 2 * CHUNK_TEXT_MAX + 1);
    std::string out(n, '?');
    // The model is left alone, so the check after this step also shows that copying changed
    // neither text, cursor nor marks.
    std::int32_t got = text_copy(n, out.data());
    std::int32_t k = std::min(n, length() - m_.cursor);
    ASSERT_EQ(got, k);
    ASSERT_EQ(out.substr(0, k), m_.text.substr(m_.cursor, k));
  }

  void set_mark() {
    int slot = pick(0, MARK_COUNT - 1);
    // Often exactly at the cursor or one past it: the boundaries that matter.
    std::int32_t at = pick(0, 2) == 0 ? std::min(m_.cursor + pick(0, 1), length()) : pick(0, length());
    current_buffer.marks[slot] = m_.marks[slot] = at;
  }

  void check(int step, int op) {
    SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op));
    // The structure comes first because buffer_text relies on sound links and lengths.
    ASSERT_EQ(store_violation(), "");
    ASSERT_EQ(buffer_text(), m_.text);
    ASSERT_EQ(current_buffer.cursor_offset, m_.cursor);
    ASSERT_EQ(pos_offset(current_buffer.top), m_.top);
    ASSERT_EQ(current_buffer.marks, m_.marks);
  }

  std::mt19937 rng_;
  Model m_;
};

TEST(TextStoreRandom, MatchesStringModel) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The temporary dies at the end of this statement, so each seed gets its own store and screen.
    RandomStore(seed).run(kSteps, false);
    if (HasFatalFailure()) return;
  }
}

TEST(TextStoreRandom, MatchesStringModelWhileAllocationFails) {
  for (unsigned seed = 101; seed <= 108; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomStore(seed).run(kSteps, true);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace nib::test
