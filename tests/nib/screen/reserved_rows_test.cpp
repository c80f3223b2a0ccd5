// The line manager, the status line, messages over a text row and the error
// box, on the headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/screen/key_taps.h"
#include "tests/nib/standins.h"
#include "nib/platform/video.h"
#include "nib/screen/colours.h"
#include "nib/screen/error_box.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/screen/screen_rows.h"

namespace nib::test {
namespace {

// Draws on the headless screen and compares characters, attributes and the row_owner and row_valid
// tables with fixed expectations. Kinds of line such as LINE_STATUS compete for rows: claim_line
// hands a row to a new kind and returns the value release_line needs to hand it back. Text set for
// a line reaches the screen through redraw_lines or update_status, and both hold back while a key
// is pending. The looping tests call SetUp and TearDown around each case themselves, because
// settings, buffers and row owners are shared globals that one case would otherwise leave changed
// for the next.
class Rows : public ::testing::Test {
 protected:
  void SetUp() override {
    open_default_screen();
  }
  void TearDown() override {
    reset_key_taps();
    close_message_screen();
  }
  // Writes `text` at column 0 of `row` in attribute `attribute`.
  static void write_row(int row, const std::string& text, int attribute) {
    move_cursor(0, row);
    set_attribute(attribute);
    draw_text(text.c_str());
  }
};

// Fills to the full 80 columns, so a comparison with row_chars also proves that nothing older is
// left to the right of the text. A longer string is cut to 80.
std::string padded(std::string s) {
  s.resize(80, ' ');
  return s;
}

// The expected strings are 80 columns wide: offset in 6, line in 4 and column in 3, with colons
// between them, then the macro mark, the mode in 8, AUTOINDENT or blanks in 10, the name
// right-aligned in 40 between two markers, and the buffer digit. Changing one width shifts the
// fields after it.
TEST_F(Rows, StatusLineFormat) {
  struct Case {
    const char* name;
    void (*setup)();
    const char* text;
  };
  const Case cases[] = {
      {"unnamed buffer", [] {},
       "     0:   1:  1   INSERT             \xAE                                 no file\xAF" "1"},
      {"overtype, auto-indent, macro 3 recorded, scrolled, buffer 3",
       [] {
         settings.overtype = 1;
         settings.autoindent = 1;
         macro_status.recording = 3;
         // The index counts from 0 and the digit shown from 1, so 2 appears as buffer 3.
         current_index = 2;
         EditBuffer& b = current_buffer;
         b.cursor_offset = 1234;
         // With the text window starting at row 2, the line shown is top_line + (cursor_row - 2) +
         // 1, here 10 + 3 + 1 = 14. The column is cursor_col + left_col + 1, here 3 + 16 + 1 = 20.
         b.cursor_row = 5;
         b.top_line = 10;
         b.cursor_col = 3;
         b.left_col = 16;
         std::strcpy(b.file_name, "c:\\src\\main.c");
         b.has_file = 1;
       },
       "  1234:  14: 20 3 OVERTYPE AUTOINDENT\xAE                           c:\\src\\main.c\xAF" "3"},
      {"playback shows P, a long name its first 40 characters",
       [] {
         // Playback takes precedence in the one-character macro field: P is expected although a
         // recording number is set as well.
         macro_status.recording = 2;
         macro_standin_playing(1);
         // The cut falls inside the e's: 3 characters of drive and backslash, 20 d's, a backslash
         // and 16 e's make 40.
         std::strcpy(current_buffer.file_name, ("c:\\" + std::string(20, 'd') + "\\" + std::string(30, 'e') + ".c").c_str());
         current_buffer.has_file = 1;
       },
       "     0:   1:  1 P INSERT             \xAE" "c:\\dddddddddddddddddddd\\eeeeeeeeeeeeeeee\xAF" "1"},
      {"a name the buffer cannot save to is no file",
       [] { std::strcpy(current_buffer.file_name, "c:\\usr\\include\\stdio.h"); },
       "     0:   1:  1   INSERT             \xAE                                 no file\xAF" "1"},
      {"an offset wider than its field pushes the buffer digit out",
       [] { current_buffer.cursor_offset = 1234567; },
       "1234567:   1:  1   INSERT             \xAE                                 no file\xAF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setup();
    update_status();
    // The stored text keeps the markers around the name; they turn into blanks only on the way to
    // the screen, so text and cells are compared separately.
    EXPECT_EQ(std::string(line_text[LINE_STATUS].data()), c.text);
    std::string shown = c.text;
    for (char& ch : shown) {
      if (ch == '\xAE' || ch == '\xAF') ch = ' ';  // the markers show as blanks
    }
    EXPECT_EQ(row_chars(1), padded(shown));
    TearDown();
  }
}

// A pending key makes update_status leave the row as it was. The new offset 99 appears only with
// the first update after the key is gone.
TEST_F(Rows, StatusLineWaitsWhileAKeyIsPending) {
  update_status();
  const std::string before = row_chars(1);
  current_buffer.cursor_offset = 99;
  screen.pending_key = 'x';
  update_status();
  EXPECT_EQ(row_chars(1), before);
  screen.pending_key = 0;
  update_status();
  EXPECT_NE(row_chars(1), before);
}

TEST_F(Rows, MessageCoversARowAndGivesItBack) {
  // On a text row, and on the status row itself (a message row of 1).
  for (int row : {2, 1}) {
    SCOPED_TRACE("message row " + std::to_string(row));
    SetUp();
    screen.message_row = row;
    update_status();
    // Only row 2 needs text of its own. In the second pass the status line just drawn is what the
    // message must cover and restore.
    if (row == 2) write_row(2, "int main(void) {", 0x17);
    const std::string text = row_chars(row);
    const std::string attributes = row_attributes(row, {{0x17, 't'}, {0x07, 'w'}, {0x3F, 's'}, {0x34, 'h'}});

    show_message(MSG_NOT_FOUND, MSG_EMPTY);
    EXPECT_EQ(row_chars(row), padded("String not found"));
    EXPECT_EQ(row_attributes(row, {{0x67, 'm'}}), std::string(80, 'm'));
    // Holds in both passes: even with the message on row 2, it is the status line's entry, row 1,
    // that the message claims, and clear_message returns it.
    EXPECT_EQ(row_owner[1], LINE_MESSAGE);
    show_message_with(MSG_SEARCHING, "main");  // a second message saves nothing more
    EXPECT_EQ(row_chars(row), padded("Searching for  main"));
    clear_message();
    EXPECT_EQ(row_chars(row), text);
    EXPECT_EQ(row_attributes(row, {{0x17, 't'}, {0x07, 'w'}, {0x3F, 's'}, {0x34, 'h'}}), attributes);
    EXPECT_EQ(row_owner[1], LINE_STATUS);
    EXPECT_EQ(screen.message_claim, -1);
    TearDown();
  }
}

// A flash gives up its claim at once but leaves its text on the screen, and a status update does
// not wipe it. The next message must save the row as it was before the flash, or clearing it would
// bring back "Compilation successful".
TEST_F(Rows, FlashedMessageStaysUntilTheNextMessageRestoresTheRow) {
  update_status();  // the status line owns its row, as after start-up
  write_row(2, "text under it", 0x17);
  flash_message(MSG_COMPILED);
  EXPECT_EQ(screen.message_claim, -1);
  EXPECT_EQ(line_text[LINE_MESSAGE][0], '\0');
  update_status();
  EXPECT_EQ(row_chars(2), padded("Compilation successful"));
  show_message(MSG_NOT_FOUND, MSG_EMPTY);
  clear_message();
  EXPECT_EQ(row_chars(2), padded("text under it"));
}

TEST_F(Rows, ErrorBoxWrapsOverTheBottomRows) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // the rows below the rule
  };
  std::string words;
  // Fifteen words and their blanks make 89 characters. Thirteen of them end at 13 * 6 - 1 = 77,
  // while a fourteenth would reach 83, past the 79 columns in use, so two words wrap.
  for (int i = 0; i < 15; ++i) words += i == 0 ? "abcde" : " abcde";
  const std::string thirteen = words.substr(0, 77);
  const Case cases[] = {
      {"one line", "Unknown option", {"Unknown option"}},
      {"the second and third newlines become blanks", "one\ntwo\nthree\nfour", {"one", "two three four"}},
      {"wrapped at the last blank before the last column", words, {thirteen, "abcde abcde"}},
      {"a word wider than the screen is broken", std::string(100, 'x'), {std::string(79, 'x'), std::string(21, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    write_row(20, "text row", 0x17);
    set_error_box(c.text.c_str());
    update_status();
    // The box grows upwards from row 24: one line of text puts the rule on row 23, two lines put
    // it on row 22.
    const int rule = 24 - static_cast<int>(c.lines.size());
    EXPECT_EQ(row_chars(rule), std::string(80, '\xCD'));
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(row_chars(rule + 1 + static_cast<int>(i)), padded(c.lines[i]));
    EXPECT_EQ(row_attributes(24, {{0x47, 'e'}}), std::string(80, 'e'));
    EXPECT_EQ(row_chars(20), padded("text row"));
    EXPECT_EQ(error_box_pending(), 0);  // shown once
    TearDown();
  }
}

TEST_F(Rows, ClaimsNestAndUnwind) {
  touch_line(LINE_MENUBAR);
  touch_line(LINE_STATUS);
  EXPECT_EQ(row_owner[0], LINE_MENUBAR);
  // The claim packs the previous owner into the high byte and the new kind into the low byte.
  // Claims on one row must be released in reverse order, since each release puts back the owner
  // its own value remembers.
  const int prompt = claim_line(LINE_PROMPT);
  EXPECT_EQ(prompt, LINE_MENUBAR << 8 | LINE_PROMPT);
  const int compile = claim_line(LINE_COMPILE1);
  EXPECT_EQ(row_owner[0], LINE_COMPILE1);
  touch_line(LINE_MENUBAR);  // not its row now: nothing
  EXPECT_EQ(row_owner[0], LINE_COMPILE1);
  release_line(compile);
  EXPECT_EQ(row_owner[0], LINE_PROMPT);
  release_line(prompt);
  EXPECT_EQ(row_owner[0], LINE_MENUBAR);
  // Handing the row back does not redraw it; it is only marked as out of date for the next redraw
  // pass.
  EXPECT_EQ(row_valid[0], 0);

  // A kind without a row, and -1, change nothing.
  EXPECT_EQ(claim_line(LINE_RULER), 0xFF00 | LINE_RULER);
  release_line(0xFF00 | LINE_RULER);
  release_line(-1);
  EXPECT_EQ(row_owner[0], LINE_MENUBAR);
  EXPECT_EQ(row_owner[1], LINE_STATUS);

  // Claiming a row nobody owned: the releasing kind keeps it.
  settings.line_rows[LINE_COMPILE2] = 3;
  // Row 3 lies within the reserved rows only if there are at least four of them, counting from row
  // 0.
  settings.reserved_rows = 4;
  release_line(claim_line(LINE_COMPILE2));
  EXPECT_EQ(row_owner[3], LINE_COMPILE2);
}

// The pass that finds a key moves it to screen.pending_key, returns 0 and leaves the row undrawn
// and invalid. Later passes also return 0 until get_input hands the key out, so the key is not
// lost and the row is drawn afterwards.
TEST_F(Rows, RedrawPassYieldsToAWaitingKeyWhichIsReadNext) {
  set_line_text(LINE_MENUBAR, "File");
  touch_line(LINE_MENUBAR);
  headless_push_key('x');
  EXPECT_EQ(redraw_lines(), 0);
  EXPECT_EQ(screen.pending_key, 'x');
  EXPECT_EQ(row_valid[0], 0);
  EXPECT_EQ(row_chars(0), std::string(80, ' '));
  EXPECT_EQ(redraw_lines(), 0);  // still held back: the key waits to be read
  EXPECT_EQ(get_input(INPUT_EDIT), 'x');
  EXPECT_EQ(redraw_lines(), 1);
  EXPECT_EQ(row_chars(0), padded("File"));
}

TEST_F(Rows, MenuHelpSharingTheStatusRowShowsTheStatusOnTheRight) {
  settings.line_rows[LINE_MENUHELP] = settings.line_rows[LINE_STATUS];
  update_status();
  set_line_text(LINE_MENUHELP, "Edit Save Abort Read Write Configure eXit");
  const int claim = claim_line(LINE_MENUHELP);
  redraw_lines();
  std::string help = "Edit Save Abort Read Write Configure eXit";
  // The help gets columns 0 to 70. The last 9 columns keep the end of the status text, "no file",
  // the closing marker and the buffer digit, and here the marker is shown as itself rather than as
  // a blank.
  help.resize(71, ' ');
  EXPECT_EQ(row_chars(1), help + "no file\xAF" "1");
  EXPECT_EQ(row_attributes(1, {{0x34, 'h'}, {0x3F, 's'}}), std::string(71, 'h') + std::string(9, 's'));
  release_line(claim);
  redraw_lines();
  EXPECT_EQ(row_chars(1).substr(0, 7), "     0:");
}

TEST_F(Rows, BarHighlightSwapsTheBoxColourOnAnotherBackground) {
  settings.colours[COL_MENUBOX] = 0x9E;  // background 9, not the bar's 3
  set_line_text(LINE_MENUBAR, "Ab c1");
  touch_line(LINE_MENUBAR);
  redraw_lines();
  // Capitals and digits are highlighted, hence A and 1. Exchanging the halves of 0x9E gives 0xE9,
  // which is expected with its top bit clear, as 0x69.
  EXPECT_EQ(row_attributes(0, {{0x31, 'b'}, {0x69, 'H'}}).substr(0, 6), "HbbbHb");
}

TEST_F(Rows, VersionLabelBesideThePermanentBar) {
  screen.menubar_mode = 1;
  set_bar_text();
  touch_line(LINE_MENUBAR);
  redraw_lines();  // the bar row clears the label it drew first
  redraw_lines();
  // The label's 11 characters fill columns 69 to 79. Its capitals and digits keep the plain bar
  // colour, unlike those of the bar's items.
  EXPECT_EQ(row_chars(0).substr(69), "  NIB V3.00");
  EXPECT_EQ(row_attributes(0, {{0x31, 'b'}}).substr(71), std::string(9, 'b'));
}

}  // namespace
}  // namespace nib::test
