// The first pass's standard output read into compiler messages: which lines
// start, continue, end or are ignored, where the cursor lands and what is
// shown, and the stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/build/compiler_messages.h"
#include "nib/screen/display.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/standin_log.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

// SetUp copies this name into source_name and msg() quotes it, so those messages count as being
// about the text in the buffer. The INC.H row of the table uses another name on purpose.
constexpr const char* kName = "C:\\SRC\\FOO.C";

std::string source_text() {
  std::string t;
  for (int i = 1; i <= 60; ++i) t += "\tabcdefgh " + std::to_string(i) + "\n";
  return t;
}

struct Shown {
  int stops = 0;                  // times parse_tool_output answered "stop"
  std::vector<std::string> rows;  // rows 0 and 1 at each wait, "row0|row1"
};

// Gives each test a fresh sixty-line text, an empty message state with capture on, and a scripted
// keyboard. Tests push tool output through feed() and then look at the rows recorded at each wait,
// at the text cursor and at compiler_messages.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    open_message_screen();
    settings.screen_last_row = 24;
    settings.screen_last_col = 79;
    settings.line_rows[LINE_COMPILE1] = 0;
    settings.line_rows[LINE_COMPILE2] = 1;
    settings.line_rows[LINE_COMPILE3] = 1;
    settings.line_rows[LINE_STATUS] = 255;  // row 1 shows only the continuations
    fresh_store(source_text());
    compiler_messages.reset();
    std::snprintf(compiler_messages.source_name, sizeof compiler_messages.source_name, "%s", kName);
    compiler_messages.capture = true;
    reset_compile_messages();
    move_cursor(0, 24);
  }
  void TearDown() override {
    store_release();
    close_message_screen();
    standin_log().clear();
  }
  // Writes each line with its LF, the keys answering the waits.
  static Shown feed(const std::vector<std::string>& lines, const std::vector<KeyCode>& keys) {
    key_script(keys);
    Shown shown;
    // Screens recorded before this call are skipped, so rows holds only the waits that these lines
    // caused.
    const std::size_t before = screens_at_waits().size();
    for (const std::string& l : lines) {
      const std::string out = l + "\n";
      // Every line goes in by a call of its own, so a message has to stay pending from one call to
      // the next until an ordinary line ends it. Feeding goes on after a stop, which lets the sum
      // show how often a stop was answered.
      shown.stops += parse_tool_output(out.data(), static_cast<int>(out.size()));
    }
    for (std::size_t w = before; w < screens_at_waits().size(); ++w) {
      std::string rows[2];
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 80; ++c) rows[r] += char_at(static_cast<int>(w), r, c);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased and compares as an empty string.
        rows[r].erase(rows[r].find_last_not_of(' ') + 1);
      }
      shown.rows.push_back(rows[0] + "|" + rows[1]);
    }
    return shown;
  }
  // The cursor's 0-based line and its offset from the line start.
  static std::pair<int, int> cursor_place() {
    const std::string before = buffer_text().substr(0, current_buffer.cursor_offset);
    const int line = static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t nl = before.rfind('\n');
    return {line, static_cast<int>(nl == std::string::npos ? before.size() : before.size() - nl - 1)};
  }
};

// Produces the shape the parser splits into words: the quoted name, "line", the number with its
// colon, then the kind. The fourth word therefore decides whether it is a message, and msg(8,
// "Warning:") has only four words, one too few.
std::string msg(int line, const std::string& kind) {
  return std::string("\"") + kName + "\", line " + std::to_string(line) + ": " + kind;
}

struct Case {
  const char* what;
  std::vector<std::string> lines;
  std::vector<KeyCode> keys;
  int stops;                         // parse answered stop this often
  std::vector<std::string> shown;    // rows 0|1 at each wait
  int line, column;                  // where the cursor is afterwards
};

TEST_F(MessagesTest, TableOfOutputLines) {
  // Four blanks put the caret at index 4, which is the expected offset in the source line. The tab
  // that starts that line counts as one character.
  const std::string caret4 = "    ^";
  const Case cases[] = {
      {"an error on the next ordinary line", {msg(12, "Syntax error: missing semicolon"), "next"}, {'x'}, 1,
       {" Syntax error: missing semicolon|"}, 11, 0},
      {"the caret line gives the column", {caret4, msg(12, "Syntax error: x"), "next"}, {'x'}, 1,
       {" Syntax error: x|"}, 11, 4},
      {"a caret past the line's end stops there", {std::string(40, ' ') + "^", msg(3, "Syntax error: x"), "n"},
       {'x'}, 1, {" Syntax error: x|"}, 2, 11},
      {"lexical and preprocessor errors", {msg(5, "Lexical error: bad char"), "n"}, {'x'}, 1, {" Lexical error: bad char|"}, 4, 0},
      {"preprocessor", {msg(6, "Preprocessor error: bad #if"), "n"}, {'x'}, 1, {" Preprocessor error: bad #if|"}, 5, 0},
      {"a warning and another key goes on", {msg(7, "Warning: unused x"), "next"}, {'a'}, 0, {" Warning: unused x|"}, 6, 0},
      {"a warning and Esc stops", {msg(7, "Warning: unused x"), "next"}, {27}, 1, {" Warning: unused x|"}, 6, 0},
      {"another file's message shows the whole line on the buffer's line",
       {"\"INC.H\", line 40: Syntax error: bad", "n"}, {'x'}, 1, {"\"INC.H\", line 40: Syntax error: bad|"}, 39, 0},
      {"Had with three words continues the message",
       {msg(9, "Syntax error: type mismatch"), "Had: unsigned int", "n"}, {'x'}, 1,
       {" Syntax error: type mismatch|Had: unsigned int"}, 8, 0},
      {"Had with two words shows the message at once",
       {msg(9, "Syntax error: type mismatch"), "Had: int"}, {'x'}, 1, {" Syntax error: type mismatch|"}, 8, 0},
      {"It continues too, twice (the second line is drawn over the third); the third is ordinary",
       {msg(9, "Syntax error: a"), "It was here", "It was there", "It was everywhere"}, {'x'}, 1,
       {" Syntax error: a|It was here"}, 8, 0},
      {"a second message replaces the pending one", {msg(3, "Syntax error: first"), msg(4, "Syntax error: second"), "n"},
       {'x'}, 1, {" Syntax error: second|"}, 3, 0},
      {"line 0 is ignored", {msg(0, "Syntax error: x"), "n"}, {}, 0, {}, 0, 0},
      {"a line that is not a number is ignored", {"\"F\", line x1: Syntax error: x", "n"}, {}, 0, {}, 0, 0},
      {"another fourth word is ignored", {msg(8, "Fatal error: x"), "n"}, {}, 0, {}, 0, 0},
      {"fewer than five words is no message", {msg(8, "Warning:"), "n"}, {}, 0, {}, 0, 0},
      {"an ignored line does not end a pending message",
       {msg(8, "Syntax error: x"), msg(0, "Syntax error: y"), "n"}, {'x'}, 1, {" Syntax error: x|"}, 7, 0},
      {"a caret line does not end a pending message, and gives its column", {msg(8, "Syntax error: x"), "  ^", "n"}, {'x'}, 1,
       {" Syntax error: x|"}, 7, 2},
      {"a line longer than 255 characters ends the parsing",
       {std::string(300, 'x'), msg(8, "Syntax error: x"), "n"}, {}, 0, {}, 0, 0},
  };
  for (const Case& c : cases) {
    // Each row starts from fresh state. The framework has already run SetUp once and will run
    // TearDown once more at the end, so both must bear being called twice in a row.
    SetUp();
    const Shown s = feed(c.lines, c.keys);
    EXPECT_EQ(s.stops, c.stops) << c.what;
    EXPECT_EQ(s.rows, c.shown) << c.what;
    // Rows in which no message is shown expect 0, 0, so an ignored line must leave the text cursor
    // at the start.
    EXPECT_EQ(cursor_place(), std::make_pair(c.line, c.column)) << c.what;
    // The flag must agree with the answers returned. The row where a warning is answered with 'a'
    // is the one that shows a message and still leaves it unset.
    EXPECT_EQ(compiler_messages.user_stopped, c.stops > 0) << c.what;
    TearDown();
  }
}

TEST_F(MessagesTest, AWarningAsksWhetherToStopAnErrorJustWaits) {
  feed({msg(7, "Warning: w"), "n", msg(8, "Syntax error: e"), "n"}, {'a', 'b'});
  EXPECT_EQ(standin_log().size(), 0u);  // the keys were scripted: check what was asked on screen
  ASSERT_EQ(screens_at_waits().size(), 2u);
  std::string first, second;
  // Row 2 holds the prompt, below the message row and the continuation row.
  for (int c = 0; c < 80; ++c) {
    first += char_at(0, 2, c);
    second += char_at(1, 2, c);
  }
  // rfind with position 0 tests for a prefix. The warning's question stands in front of the colon,
  // while an error has nothing there and its row begins with the blank and colon.
  EXPECT_EQ(first.rfind("Esc to stop compile, any other key to continue : Press any key", 0), 0u) << first;
  EXPECT_EQ(second.rfind(" : Press any key", 0), 0u) << second;
}

TEST_F(MessagesTest, AMessagePendingAtTheEndIsShownByTheCaller) {
  // No ordinary line follows, so nothing ends the message and no wait happens. The caret line came
  // first and its column, 3, is kept for the message.
  EXPECT_EQ(feed({"   ^", msg(20, "Syntax error: last")}, {}).rows.size(), 0u);
  EXPECT_EQ(compiler_messages.message_state, 1);
  key_script({'x'});
  EXPECT_EQ(show_compiler_message(), 1);
  EXPECT_EQ(cursor_place(), std::make_pair(19, 3));
  EXPECT_EQ(compiler_messages.message_state, 0);
}

TEST_F(MessagesTest, MenuBarModeCollectsTheErrorBoxTextWithinItsSize) {
  screen.menubar_mode = 1;
  const std::string long_part = "a " + std::string(240, 'y');
  // The parts come to about 700 characters, more than the box text holds, yet each line stays
  // under the 255 characters that would end the parsing. The "a " in long_part makes "Had" and
  // "It" lines of three words, which is what lets them continue the message.
  feed({msg(2, "Syntax error: " + std::string(200, 'x')), "Had " + long_part, "It " + long_part, "n"}, {'x'});
  const std::string text = compiler_messages.error_text.data();
  // The text is cut one byte short of the array, leaving room for the terminating NUL.
  EXPECT_EQ(text.size(), kErrorTextBytes - 1u);
  EXPECT_EQ(text.rfind(" Syntax error: xxx", 0), 0u);
  EXPECT_NE(text.find("x\nHad a yyy"), std::string::npos);
  // The screen state outlives the fixture and TearDown does not reset this field, so the test puts
  // it back for the ones that follow.
  screen.menubar_mode = 0;
}

TEST(OutputWords, AtMostFiveEachCutTo39) {
  char words[kOutputWords][kOutputWordChars + 1];
  const std::string long_word(50, 'w');
  // The 11 characters cut from the long word are dropped, not taken as a further word: c is the
  // fourth and d the fifth. With five words found, e and f are left out.
  EXPECT_EQ(split_output_words(("  a\tb  " + long_word + " c d e f").c_str(), words), 5);
  EXPECT_STREQ(words[0], "a");
  EXPECT_STREQ(words[1], "b");
  EXPECT_EQ(std::string(words[2]), std::string(39, 'w'));
  EXPECT_STREQ(words[4], "d");
  EXPECT_EQ(split_output_words("   ", words), 0);
}

}  // namespace
}  // namespace nib::test
