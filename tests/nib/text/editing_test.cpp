// Typing and deleting on the headless screen: word wrap at the right
// margin, Enter with auto-indent, Tab, the deletions and the deletion
// buffer with Restore. Each case checks the exact text and the cursor; a
// random walk checks every primitive against a model of the text and of the
// deletion buffer, with the window fields and the screen checked too.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "nib/commands/editing_commands.h"
#include "tests/nib/standins.h"
#include "nib/base/settings.h"
#include "nib/commands/restore.h"
#include "nib/commands/search.h"
#include "nib/files/buffers.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/screen_state.h"
#include "nib/text/editing.h"
#include "nib/text/window.h"
#include "store_check.h"
#include "window_check.h"

namespace nib::test {
namespace {

// Runs the editing commands on a text shown on the headless screen and compares the text, the
// cursor and the drawn rows with what is expected. Tables of cases cover word wrap, Enter and the
// deletions, and single tests cover Tab, overtype, Restore and the mode switches. The last test
// applies random edits to the editor and to a plain string model side by side. A case calls
// start() for its text and cursor, runs its commands, and mostly ends in expect_consistent(),
// which draws what is pending before it looks at the screen.
class Editing : public WindowTest {
 protected:
  // The pending replacement sits in the global commands_state and would outlive the test. Left
  // set, it could make Restore in a later test take out text instead of bringing a deletion back.
  void TearDown() override {
    search_standin_replaced("");
    WindowTest::TearDown();
  }

  // `text` shown with the cursor at offset `at` (the end of the text too).
  static void start(const std::string& text, std::int32_t at = 0) {
    show(text);
    TextPos p = current_buffer.cursor;
    goto_pos(p, pos_seek(p, 0, at));
  }
  // Goes through type_char one character at a time, so wrap and overtype apply as they do at the
  // keyboard. The cast keeps characters above 127 from turning negative.
  static void type(const std::string& s) {
    for (char c : s) type_char(static_cast<unsigned char>(c));
  }
  static std::int32_t cursor() { return current_buffer.cursor_offset; }
  // The text, the cursor's place and the window all agree, and so does the
  // screen once every pending row is drawn.
  static void expect_consistent() {
    // The checks return an empty string when all is well and a description otherwise, so a failure
    // prints what is wrong. Store and window are checked before the drawing, in the state the
    // command left.
    EXPECT_EQ(store_violation(), "");
    EXPECT_EQ(window_violation(), "");
    finish_drawing();
    EXPECT_EQ(screen_violation(), "");
  }
};

struct WrapCase {
  const char* name;
  int left, right;      // margins as stored: 0-based, right 0 = none
  const char* text;     // before typing
  std::int32_t at;      // the cursor's offset
  const char* typed;
  // Null when the text afterwards is just what was typed, as for the hundred x's.
  const char* after;
  int line, column;     // the cursor afterwards
};

TEST_F(Editing, WordWrapAtTheRightMargin) {
  const std::string hundred(100, 'x');
  // With right margin 10, "hello worl" fills columns 0 to 9; the d comes at column 10, so "worl"
  // moves to a new line and the d lands after it. With left margin 10 the moved word is indented
  // by a tab to column 8 and two blanks, and its 11 letters leave the cursor at column 21. A word
  // that starts at column 0 has nowhere better to go and stays whole.
  const WrapCase cases[] = {
      {"a word typed past the margin moves to a new line, the typed letter after it", 0, 10, "", 0,
       "hello world again", "hello \nworld \nagain\n", 2, 5},
      {"a blank at the margin only breaks the line", 0, 5, "", 0, "abcde f", "abcde\nf\n", 1, 1},
      {"the moved word is indented to the left margin", 4, 12, "", 0, "one two three", "one two \n    three\n", 1, 9},
      {"an indentation of whole tab stops takes tabs", 10, 14, "", 0, "abc defghijklmn", "abc \n\t  defghijklmn\n", 1,
       21},
      {"a word that starts at column 0 is not broken", 0, 5, "", 0, "abcdefg", "abcdefg\n", 0, 7},
      {"typing inside a word past the margin breaks before the word", 0, 6, "aaaa bbbb cccc", 7, "X",
       "aaaa \nbbXbb cccc", 1, 3},
      {"no margins: no wrap at any column", 0, 0, "", 0, hundred.c_str(), nullptr, 0, 100},
      {"a right margin left of the left one: no wrap", 20, 10, "", 0, "one two three four", "one two three four", 0, 18},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.text, c.at);
    // Both margins are set for each case, so none inherits those of the case before.
    settings.left_margin = static_cast<std::int16_t>(c.left);
    settings.right_margin = static_cast<std::int16_t>(c.right);
    type(c.typed);
    EXPECT_EQ(buffer_text(), c.after != nullptr ? std::string(c.after) : std::string(c.typed));
    EXPECT_EQ(cursor_line(), c.line);
    EXPECT_EQ(cursor_column(), c.column);
    expect_consistent();
  }
}

// The letters fill columns 0 to 2, so Tab comes at column 3, the margin. It acts as a blank there:
// the line breaks, no tab goes into the text, and the d starts the new line.
TEST_F(Editing, TabAtTheMarginBreaksTheLineAndIsDropped) {
  start("");
  settings.right_margin = 3;
  type("abc");
  EXPECT_EQ(tab_command(), 1);
  type("d");
  EXPECT_EQ(buffer_text(), "abc\nd\n");
  expect_consistent();
}

struct EnterCase {
  const char* name;
  bool overtype, autoindent;
  const char* text;
  std::int32_t at;
  const char* after;
  std::int32_t cursor;
  // Counted in screen columns, not characters, so a tab in the indentation makes it differ from
  // the distance to the line start.
  int column;
};

// In the tab and space case the text is 5 characters long. Enter puts the cursor at offset 6, and
// the copied tab and blank take it to offset 8, which is column 9 on the screen. In overtype mode
// Enter only moves, so the indentation goes in front of the text already on the next line: "xy"
// starts at 5 and the cursor ends at 7.
TEST_F(Editing, EnterSplitsMovesAndIndents) {
  const EnterCase cases[] = {
      {"insert, at the end: two newlines, the cursor between them", false, false, "abc", 3, "abc\n\n", 4, 0},
      {"overtype, at the end: one newline, the cursor after it", true, false, "abc", 3, "abc\n", 4, 0},
      {"overtype on the last line: onto the empty line after its newline", true, false, "abc\n", 1, "abc\n", 4, 0},
      {"insert, mid-line: the line is split", false, false, "abcdef", 3, "abc\ndef", 4, 0},
      {"overtype, mid-line: only to the next line", true, false, "abc\ndef", 1, "abc\ndef", 4, 0},
      {"overtype on a last line without newline: to its start", true, false, "abc\ndef", 5, "abc\ndef", 4, 0},
      {"auto-indent copies the blanks of the line above", false, true, "    foo", 7, "    foo\n    \n", 12, 4},
      {"auto-indent with a tab and a space", false, true, "\t bar", 5, "\t bar\n\t \n", 8, 9},
      {"auto-indent in a split line stops at its first non-blank", false, true, "  ab cd", 5, "  ab \n  cd", 8, 2},
      {"auto-indent in overtype mode indents the next line", true, true, "  ab\nxy", 1, "  ab\n  xy", 7, 2},
      {"overtype with no line to go to indents nothing", true, true, "  ab\nxy", 6, "  ab\nxy", 5, 0},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.text, c.at);
    settings.overtype = c.overtype ? 1 : 0;
    settings.autoindent = c.autoindent ? 1 : 0;
    EXPECT_EQ(newline_command(), 1);
    EXPECT_EQ(buffer_text(), c.after);
    EXPECT_EQ(cursor(), c.cursor);
    EXPECT_EQ(cursor_column(), c.column);
    expect_consistent();
  }
}

// The 30 lines of 5 characters end at offset 150, on an empty line just below the window. Enter in
// overtype mode must reach it by scrolling, so the offset changes while the cursor's row stays the
// bottom one.
TEST_F(Editing, EnterOnTheBottomRowScrollsOntoTheLastEmptyLine) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line\n";
  start(text);
  for (int i = 0; i < 29; ++i) cursor_down();  // the last line, on the bottom row
  ASSERT_EQ(current_buffer.cursor_row, settings.screen_last_row);
  settings.overtype = 1;
  newline_command();
  EXPECT_EQ(cursor(), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(current_buffer.cursor_row, settings.screen_last_row);
  expect_consistent();
}

TEST_F(Editing, TabInsertsOrMovesToTheNextStop) {
  start("abcdefghijkl", 3);
  EXPECT_EQ(tab_command(), 1);
  EXPECT_EQ(buffer_text(), "abc\tdefghijkl");
  EXPECT_EQ(cursor_column(), 8);
  settings.overtype = 1;
  // Starts at column 0, so the first Tab goes to 8. The next stop would be 16, but the line has 12
  // characters and the cursor halts at its end without adding any.
  start("abcdefghijkl", 0);
  tab_command();  // from a stop to the next one
  EXPECT_EQ(cursor(), 8);
  tab_command();  // the line ends before the stop
  EXPECT_EQ(cursor(), 12);
  EXPECT_EQ(buffer_text(), "abcdefghijkl");
}

TEST_F(Editing, OvertypeReplacesButNeverALineEnd) {
  start("a\tb\ncd", 1);
  settings.overtype = 1;
  type("XYZ");
  // The tab and the b are written over; the newline is not, so Z goes in.
  EXPECT_EQ(buffer_text(), "aXYZ\ncd");
  EXPECT_EQ(cursor(), 4);
  EXPECT_EQ(current_buffer.modified, 1);
  expect_consistent();
}

// The block end is exclusive: marks 1 and 3 colour columns 1 and 2 only. The block is drawn before
// typing, and nothing calls finish_drawing afterwards, so the letters and their colours must have
// been put on the screen by the typing itself.
TEST_F(Editing, OvertypeInsideTheBlockDrawsInTheBlockColour) {
  start("abcdef");
  current_buffer.marks[MARK_BLOCK_START] = 1;
  current_buffer.marks[MARK_BLOCK_END] = 3;
  redraw_window();
  finish_drawing();
  settings.overtype = 1;
  type("xyz");
  EXPECT_EQ(row_text(screen.window_top_row), "xyzdef");
  EXPECT_EQ(attribute_at(screen.window_top_row, 0), colour(COL_TEXT));
  EXPECT_EQ(attribute_at(screen.window_top_row, 1), colour(COL_BLOCK));
  EXPECT_EQ(attribute_at(screen.window_top_row, 2), colour(COL_BLOCK));
  EXPECT_EQ(attribute_at(screen.window_top_row, 3), colour(COL_TEXT));
}

TEST_F(Editing, OpenLineBreaksTheLineAndTheCursorStays) {
  start("abcdef", 2);
  EXPECT_EQ(open_line_command(), 1);
  EXPECT_EQ(buffer_text(), "ab\ncdef");
  EXPECT_EQ(cursor(), 2);
  EXPECT_EQ(row_text(screen.window_top_row), "ab");  // cleared at once, before any redraw
  expect_consistent();
}

struct DeleteCase {
  const char* name;
  // The result is not checked; the cases compare only the text and the cursor.
  int (*command)();
  const char* text;
  std::int32_t at;
  const char* after;
  std::int32_t cursor;
};

// Most commands leave the cursor where it was, since the text after it closes up. The exceptions
// are delete line, which first goes back to the line start (from 5 to 4 in "abc\ndef\nghi"), and
// backspace, which removes the character before the cursor. The last case needs wrap_cursor to be
// off, and does not set it itself.
TEST_F(Editing, DeletionCommands) {
  const DeleteCase cases[] = {
      {"delete word: the word and the blanks after it", delete_word, "foo   bar", 0, "bar", 0},
      {"delete word: the word, a comma and a blank", delete_word, "foo, bar", 0, "bar", 0},
      {"delete word: symbols up to the next word", delete_word, "a.b", 1, "ab", 1},
      {"delete word: blanks before a newline, not the newline", delete_word, "foo  \nbar", 3, "foo\nbar", 3},
      {"delete word on a newline joins the lines", delete_word, "foo\nbar", 3, "foobar", 3},
      {"delete to the line end", delete_eol_command, "abcdef\nxyz", 2, "ab\nxyz", 2},
      {"delete to the line end at column 0 takes the line", delete_eol_command, "abcdef\nxyz", 0, "xyz", 0},
      {"delete to the line end on an empty line takes it", delete_eol_command, "a\n\nb", 2, "a\nb", 2},
      {"delete to the line end on the last line without newline", delete_eol_command, "abc\ndef", 5, "abc\nd", 5},
      {"delete line from its middle", delete_line_command, "abc\ndef\nghi", 5, "abc\nghi", 4},
      {"delete the last line without newline", delete_line_command, "abc\ndef", 5, "abc\n", 4},
      {"delete a character", delete_char, "abc", 1, "ac", 1},
      {"delete a newline joins", delete_char, "ab\ncd", 2, "abcd", 2},
      {"nothing to delete at the end of the text", delete_char, "ab", 2, "ab", 2},
      {"backspace in insert mode", backspace_command, "abc", 2, "ac", 1},
      {"backspace at column 0 without cursor wrap does nothing", backspace_command, "ab\ncd", 3, "ab\ncd", 3},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.text, c.at);
    c.command();
    EXPECT_EQ(buffer_text(), c.after);
    EXPECT_EQ(cursor(), c.cursor);
    expect_consistent();
  }
}

TEST_F(Editing, BackspaceWithCursorWrapJoinsLinesAndOnlyMovesInOvertype) {
  settings.wrap_cursor = 1;
  start("ab\ncd", 3);
  EXPECT_EQ(backspace_command(), 1);
  EXPECT_EQ(buffer_text(), "abcd");
  EXPECT_EQ(cursor(), 2);
  expect_consistent();
  settings.overtype = 1;
  // The text is shown afresh because the first half joined its lines. This time the cursor crosses
  // the newline from 3 to 2 and the newline stays.
  start("ab\ncd", 3);
  EXPECT_EQ(backspace_command(), 1);
  EXPECT_EQ(buffer_text(), "ab\ncd");
  EXPECT_EQ(cursor(), 2);
}

TEST_F(Editing, TheNewestNinetyNineDeletionsComeBackNewestFirst) {
  std::string text;
  // A hundred different characters, so a wrong order or a lost entry shows in the comparison.
  for (int i = 0; i < 100; ++i) text += static_cast<char>('!' + i);
  start(text);
  for (int i = 0; i < 100; ++i) delete_char();
  EXPECT_EQ(buffer_text(), "");
  EXPECT_EQ(text_state.del_sizes.count, 99);
  // Restore inserts at the cursor and leaves the cursor in front, so bringing back the newest
  // first rebuilds the text from its end towards its start, in the right order.
  for (int i = 0; i < 99; ++i) EXPECT_EQ(restore_deletion(), 1);
  EXPECT_EQ(buffer_text(), text.substr(1));  // the first deletion was pushed out
  EXPECT_EQ(restore_deletion(), 0);
  EXPECT_EQ(buffer_text(), text.substr(1));
  expect_consistent();
}

TEST_F(Editing, DeletionBufferKeepsAtMost9999Characters) {
  const std::string big(kDeletionCapacity, 'y');
  start("x" + big + std::string(5000, 'a') + std::string(5000, 'b') + "z");
  delete_char();  // "x" kept
  // A deletion too long to keep does not disturb the older entries: the x is still there
  // afterwards.
  delete_saved(kDeletionCapacity);  // too long to keep: made, not kept
  EXPECT_EQ(text_state.del_sizes.count, 1);
  EXPECT_EQ(std::string(text_state.del_text, text_state.del_end), "x");
  delete_saved(5000);  // fits beside the x
  EXPECT_EQ(text_state.del_sizes.count, 2);
  // Dropping the x alone would not do, because two runs of 5000 still exceed 9999. Both older
  // entries go and only the b's are left.
  delete_saved(5000);  // 5001 + 5000 would not: the older ones go
  EXPECT_EQ(text_state.del_sizes.count, 1);
  EXPECT_EQ(std::string(text_state.del_text, text_state.del_end), std::string(5000, 'b'));
  EXPECT_EQ(buffer_text(), "z");
  EXPECT_EQ(restore_deletion(), 1);
  EXPECT_EQ(buffer_text(), std::string(5000, 'b') + "z");
  EXPECT_EQ(restore_deletion(), 0);
  expect_consistent();
}

// All text buffers share one deletion buffer, so a line deleted in buffer index 0 can be put into
// index 1. Index 0 must keep its remaining text and not get the line back.
TEST_F(Editing, RestoreKeepsTheDeletionBufferAcrossBuffers) {
  start("first\nsecond\n", 0);
  delete_line_command();
  select_buffer(1);
  restore_deletion();
  EXPECT_EQ(buffer_text(), "first\n");
  select_buffer(0);
  EXPECT_EQ(buffer_text(), "second\n");
}

TEST_F(Editing, RestoreRightAfterAReplacementTakesTheReplacementOut) {
  start("hello old world", 6);
  delete_saved(3);  // as a replacement deletes the found text...
  insert_or_report("NEW", 3);  // ...and inserts its own, the cursor after it
  // The insertion leaves the cursor at 6, in front of the new text. Three steps bring it to 9, and
  // search_standin_replaced subtracts the length from the cursor to find the start, 6. Without the
  // steps the recorded place would be 3.
  for (int i = 0; i < 3; ++i) cursor_right();
  search_standin_replaced("NEW");
  EXPECT_EQ(restore_deletion(), 1);
  EXPECT_EQ(buffer_text(), "hello old world");
  // A length of 0 means no replacement is pending, so the next Restore is an ordinary one again.
  EXPECT_EQ(commands_state.last_replacement_len, 0);
  EXPECT_EQ(cursor(), 6);
  expect_consistent();
}

TEST_F(Editing, RestoredLinesAreRedrawnBelowTheCursor) {
  start("one\ntwo\nthree\nfour\n", 4);
  delete_lines(2);
  // Drawn in between so that "four" really stands on the second row. The restore then has to push
  // it down, and cannot pass on rows left over from before the deletion.
  finish_drawing();
  EXPECT_EQ(row_text(screen.window_top_row + 1), "four");
  restore_deletion();
  expect_consistent();
  EXPECT_EQ(row_text(screen.window_top_row + 2), "three");
}

TEST_F(Editing, ModeCommandsSwitchAndTheStatusLineSaysSo) {
  start("");
  // Puts the status line on row 1, where the checks below read it. They do so with no drawing call
  // of their own, so the mode commands must update the line at once.
  settings.line_rows[LINE_STATUS] = 1;
  EXPECT_EQ(overtype_mode_command(), 1);
  EXPECT_EQ(settings.overtype, 1);
  EXPECT_NE(row_text(1).find("OVERTYPE"), std::string::npos);
  toggle_mode_command();
  EXPECT_EQ(settings.overtype, 0);
  EXPECT_NE(row_text(1).find("INSERT"), std::string::npos);
  auto_indent_command();
  EXPECT_NE(row_text(1).find("AUTOINDENT"), std::string::npos);
  auto_indent_command();
  EXPECT_EQ(row_text(1).find("AUTOINDENT"), std::string::npos);
  // Called while insert mode is already on, which tells a command that sets the mode from one that
  // toggles it.
  insert_mode_command();
  EXPECT_EQ(settings.overtype, 0);
}

// ---------------------------------------------------------------------------
// Random walk against a model.

struct Model {
  std::string text;
  std::deque<std::string> kept;  // the deletion buffer, oldest first

  // The offset just after the newline before `at`, or 0 on the first line. On a newline it gives
  // the start of the line which that newline ends.
  std::size_t line_start(std::size_t at) const {
    while (at > 0 && text[at - 1] != '\n') --at;
    return at;
  }
  // Cuts n characters from the text and keeps them by the deletion buffer's rules. The oldest
  // entries go until the new one fits with the total below kDeletionCapacity and the number of
  // entries is below DELETION_ENTRIES.
  void deleted(std::size_t at, std::size_t n) {
    const std::string gone = text.substr(at, n);
    text.erase(at, n);
    // Nothing deleted leaves no entry, and too long a deletion leaves the older ones alone. This
    // return also makes the loop below end: once the list is empty, a shorter deletion fits, so
    // pop_front never meets an empty list.
    if (n == 0 || n >= static_cast<std::size_t>(kDeletionCapacity)) return;
    auto total = [&] {
      std::size_t sum = 0;
      for (const std::string& s : kept) sum += s.size();
      return sum;
    };
    while (kDeletionCapacity - total() <= n || kept.size() == DELETION_ENTRIES) kept.pop_front();
    kept.push_back(gone);
  }
};

// window_violation, but for one state deletions can leave and the window
// allows: the last line deleted from the top row leaves the cursor, and so
// the window top, on the end of the text (Up then scrolls back).
std::string window_problem() {
  // The exemption compares the exact wording of the message, so it must change along with
  // window_violation. It also asks for the cursor to be at the end of the text and on the top row,
  // so the same message in another state still fails.
  const std::string v = window_violation();
  const EditBuffer& b = current_buffer;
  const bool cursor_on_top_at_end = b.cursor_offset == b.length && b.cursor_row == screen.window_top_row;
  return v == "the window top is the end of the text" && cursor_on_top_at_end ? "" : v;
}

// The cast is needed because isalnum is undefined for negative values, which a plain char can
// hold.
bool word(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Each step picks a command, runs it in the editor, does the same to the model and compares the
// two. The seed is fixed, so a failure comes back at the same round and step, which the trace
// prints. The model knows neither word wrap nor auto-indent, so both must be off throughout.
TEST_F(Editing, RandomEditsMatchAModelOfTheTextAndTheDeletionBuffer) {
  std::mt19937 rng(2024);
  const char alphabet[] = "ab _,.\t";
  for (int round = 0; round < 4; ++round) {
    // The model starts a round with nothing kept, so start() must leave the editor's deletion
    // buffer empty too.
    Model m;
    m.text = "start of the text\n\tsecond line, words\n\nlast";
    start(m.text);
    // Rounds 1 and 3 let the cursor wrap between lines, rounds 0 and 2 do not.
    settings.wrap_cursor = round % 2;
    for (int step = 0; step < 1500; ++step) {
      // Taken before the command runs. The cases below describe the edit in terms of this old
      // place and the old text.
      const std::size_t at = static_cast<std::size_t>(cursor());
      const bool at_end = at == m.text.size();
      const bool on_newline = !at_end && m.text[at] == '\n';
      // Holds for commands that leave the cursor in place, such as the forward deletions, Restore
      // and open line; the others set it themselves.
      std::size_t expect_at = at;
      const int op = static_cast<int>(rng() % 16);
      SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) + " op " + std::to_string(op));
      switch (op) {
        case 0:
        case 1: {  // typing in insert mode
          // The size less one leaves out the terminating null.
          const char c = alphabet[rng() % (sizeof alphabet - 1)];
          settings.overtype = 0;
          type_char(static_cast<unsigned char>(c));
          m.text.insert(at, 1, c);
          expect_at = at + 1;
          break;
        }
        case 2: {  // typing in overtype mode
          settings.overtype = 1;
          type_char('o');
          // A line end is not written over, so here the letter goes in and the text grows by one.
          if (at_end || on_newline) {
            m.text.insert(at, 1, 'o');
          } else {
            m.text[at] = 'o';
          }
          expect_at = at + 1;
          // Back to insert mode, because the cases for Backspace, Enter and Tab model only that
          // one.
          settings.overtype = 0;
          break;
        }
        case 3:
          delete_char();
          if (!at_end) m.deleted(at, 1);
          break;
        case 4: {
          // Column 0 is the deciding case: there only the newline before can go, and only with
          // cursor wrap on. At offset 0 nothing happens at all.
          const std::size_t col = at - m.line_start(at);
          backspace_command();
          if (col > 0) {
            m.deleted(at - 1, 1);
            expect_at = at - 1;
          } else if (settings.wrap_cursor && at > 0) {
            m.deleted(at - 1, 1);  // the newline before: the lines are joined
            expect_at = at - 1;
          }
          break;
        }
        case 5: {
          delete_word();
          std::size_t end = at;
          while (end < m.text.size() && word(m.text[end])) ++end;
          // After the word come symbols and then blanks, but a symbol that follows a blank ends
          // the run. From the start of "a, .b" this takes "a, ", three characters, and stops at
          // the dot.
          for (bool blank = false; end < m.text.size() && m.text[end] != '\n' && !word(m.text[end]); ++end) {
            const bool b = m.text[end] == ' ' || m.text[end] == '\t';
            if (blank && !b) break;
            blank = blank || b;
          }
          // Nothing was taken, which away from the end of the text happens only on a newline,
          // since other characters move `end` at least once.
          if (end == at && !at_end) end = at + 1;  // on a newline: joined
          m.deleted(at, end - at);
          break;
        }
        case 6:
        case 7: {  // delete_lines(0) and (n)
          const int n = op == 6 ? 0 : 1 + static_cast<int>(rng() % 3);
          delete_lines(n);
          // Leaves the switch: at the end of the text there is nothing to delete and the cursor
          // stays.
          if (at_end) break;
          std::size_t end = at;
          // With n above 0, lines go together with their newlines, counted from the cursor. With 0
          // the newline goes only from column 0 or when the cursor is on it; elsewhere the
          // deletion stops in front of it. In "ab\ncd\nef" at offset 1, n = 2 removes "b\ncd\n"
          // and leaves "aef".
          const bool whole = n > 0 || at == m.line_start(at) || on_newline;
          for (int i = 0; i < (whole ? std::max(n, 1) : 0); ++i) {
            while (end < m.text.size() && m.text[end] != '\n') ++end;
            // A last line without a newline just ends at the end of the text.
            if (end < m.text.size()) ++end;
          }
          if (!whole) {
            while (end < m.text.size() && m.text[end] != '\n') ++end;
          }
          m.deleted(at, end - at);
          break;
        }
        case 8: {
          restore_deletion();
          if (!m.kept.empty()) {
            // The newest entry is at the back. It goes in at the cursor, which stays in front of
            // it.
            m.text.insert(at, m.kept.back());
            m.kept.pop_back();
          }
          break;
        }
        case 9: {  // Enter in insert mode
          newline_command();
          // At the end of the text Enter adds two newlines, and the cursor stands between them.
          if (at_end) m.text.insert(at, 1, '\n');
          m.text.insert(at, 1, '\n');
          expect_at = at + 1;
          break;
        }
        case 10:
          open_line_command();
          m.text.insert(at, 1, '\n');
          break;
        case 11:
          tab_command();
          m.text.insert(at, 1, '\t');
          expect_at = at + 1;
          break;
        default: {  // moves: the window's own tests check where they go
          static int (*const moves[])() = {left_wrap, right_wrap, cursor_up, cursor_down, word_left_wrap,
                                           word_right_wrap, line_end, page_down, page_up, text_end};
          moves[rng() % (sizeof moves / sizeof moves[0])]();
          // Takes the editor's own cursor, so the comparison below proves nothing about a move.
          // The text, the deletion buffer and the window are still checked after it.
          expect_at = static_cast<std::size_t>(cursor());
          break;
        }
      }
      // These stop the test at the first difference, because once the two texts disagree the later
      // steps would fail as well.
      ASSERT_EQ(buffer_text(), m.text);
      ASSERT_EQ(static_cast<std::size_t>(cursor()), expect_at);
      ASSERT_EQ(store_violation(), "");
      ASSERT_EQ(window_problem(), "");
      // The editor stores its deletions end to end, oldest first, so joining the model's entries
      // must give the same characters. The count then checks how many entries there are.
      std::string kept;
      for (const std::string& s : m.kept) kept += s;
      ASSERT_EQ(std::string(text_state.del_text, text_state.del_end), kept);
      ASSERT_EQ(text_state.del_sizes.count, static_cast<int>(m.kept.size()));
      // Drawing only now and then lets rows left pending by many commands pile up, so the screen
      // must also come out right after a long run of edits.
      if (step % 50 == 0) {
        finish_drawing();
        ASSERT_EQ(screen_violation(), "");
      }
    }
  }
}

}  // namespace
}  // namespace nib::test
