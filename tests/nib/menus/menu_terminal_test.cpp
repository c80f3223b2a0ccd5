// The menus in a real terminal, under tmux: Alt F drops File down from the
// bar, the arrows move between the pull-downs, Esc closes them and the text
// under them comes back; a click on any item of File and of the Ctrl K bar
// runs that item and leaves the text cursor where it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::screen_row;
using nib_test::shell_quote;
using nib_test::TmuxSession;
using nib_test::wait_until;

const char kBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5  NIB V3.00";
const char kFileItem[] = "\u2502 Edit            Shift F3 \u2502";  // │ Edit ... Shift F3 │
const char kMoveItem[] = "\u2502 Left                Home \u2502";
const char kCorner[] = "\u2552";  // ╒

// Waits until the screen no longer holds `text`.
bool wait_gone(TmuxSession& tmux, const std::string& text) {
  for (int i = 0; i < 50; ++i) {
    if (tmux.screen().find(text) == std::string::npos) return true;
    usleep(100000);
  }
  return false;
}

// The command line that runs the editor on `file` in the scratch directory.
std::string editing(const test::Scratch& s, const std::string& file) {
  return "cd " + shell_quote(s.dir().string()) + " && PATH= " + shell_quote(NIBEDIT_PATH) + " " + file;
}

// A left click on a cell (0-based) as the terminal reports it: an SGR
// press and release with no motion before them.
void click(TmuxSession& tmux, int col, int row) {
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  tmux.send("\x1b[<0;" + at + "M");
  tmux.send("\x1b[<0;" + at + "m");
}

// The cursor's offset, line and column on the status line.
std::string cursor_shown(TmuxSession& tmux) { return screen_row(tmux.screen(), 1).substr(0, 15); }

// Waits until the status line shows the cursor at `where`.
bool wait_cursor(TmuxSession& tmux, const std::string& where) {
  return wait_until([&] { return cursor_shown(tmux) == where; });
}

// The start column of each item of the bar on row 0, by its text.
std::vector<std::pair<std::string, int>> bar_items(const std::string& screen) {
  const std::string bar = screen_row(screen, 0);
  std::vector<std::pair<std::string, int>> items;
  for (std::size_t at = bar.find_first_not_of(' '); at != std::string::npos; at = bar.find_first_not_of(' ', at)) {
    const std::size_t end = bar.find(' ', at);
    items.emplace_back(bar.substr(at, end - at), static_cast<int>(at));
    at = end;
  }
  return items;
}

TEST(MenuTerminal, AClickOnEachFileItemRunsThatItem) {
  test::Scratch s;
  s.write("a.c", "line one\nline two\n");
  TmuxSession tmux(editing(s, "a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();
  tmux.send("X");
  ASSERT_TRUE(wait_cursor(tmux, "     1:   1:  2")) << tmux.screen();

  struct Case {
    const char* item;
    int row;            // its row in the box
    const char* shows;  // what its command shows (nullptr: nothing to wait for)
    const char* cursor; // the cursor afterwards
  };
  // Each from the first item highlighted, so most clicks walk the
  // highlight down first; Edit after Save walks it back up from Save.
  const Case cases[] = {
      {"Save", 3, nullptr, "     1:   1:  2"},
      {"Edit", 2, "File to edit : a.c", "     1:   1:  2"},
      {"Read", 5, "File to read :", "     1:   1:  2"},
      {"Write", 6, "File to write :", "     1:   1:  2"},
      {"Configure", 7, "NIB.COM not used", "     1:   1:  2"},
      {"Abort", 4, "no file", "     0:   1:  1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    tmux.send("\x1b" "f");
    ASSERT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
    if (std::string(c.item) == "Edit") tmux.send("\x1b[B");  // Save highlighted
    click(tmux, 6, c.row);
    if (std::string(c.item) == "Save") {
      EXPECT_EQ(nib_test::wait_for_file_text(s.path("a.c").string(), "Xline one").rfind("Xline one", 0), 0u);
    }
    if (c.shows != nullptr) {
      EXPECT_TRUE(tmux.wait_for_text(c.shows)) << tmux.screen();
      if (std::string(c.item) != "Abort") {
        // Esc ends the prompt or the message; the command was cancelled, so
        // the box is back for another choice, and Esc closes it.
        tmux.send("\x1b");
        EXPECT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
        tmux.send("\x1b");
      }
    }
    EXPECT_TRUE(wait_gone(tmux, kCorner)) << tmux.screen();
    EXPECT_TRUE(wait_cursor(tmux, c.cursor)) << tmux.screen();
    // The box's rows are the text's and the status line's again.
    EXPECT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();
    EXPECT_TRUE(wait_until([&] { return screen_row(tmux.screen(), 1).substr(0, 2) == "  "; })) << tmux.screen();
  }
  // A click outside the box closes it, and so does Esc; the status line
  // is whole again each time, the cursor where it was.
  for (const char* close : {"click", "Esc"}) {
    SCOPED_TRACE(close);
    tmux.send("\x1b" "f");
    ASSERT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
    if (std::string(close) == "Esc") {
      tmux.send("\x1b");
    } else {
      click(tmux, 60, 15);
    }
    EXPECT_TRUE(wait_gone(tmux, kCorner)) << tmux.screen();
    EXPECT_TRUE(wait_cursor(tmux, "     0:   1:  1")) << tmux.screen();
    EXPECT_NE(screen_row(tmux.screen(), 1).find("no file 1"), std::string::npos) << tmux.screen();
  }
  // With Abort highlighted a click on eXit ends the editor (asking first
  // about the changed buffer); the file stays as saved.
  tmux.send("Y");
  tmux.send("\x1b" "f");
  ASSERT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
  tmux.send("\x1b[B\x1b[B");
  click(tmux, 6, 8);
  EXPECT_TRUE(tmux.wait_for_text("Buffer changed")) << tmux.screen();
  tmux.send("q");
  EXPECT_TRUE(tmux.wait_for_exit()) << tmux.screen();
  EXPECT_EQ(s.read("a.c").rfind("Xline one", 0), 0u);
}

TEST(MenuTerminal, AClickOnEachItemOfTheCtrlKBarRunsThatItem) {
  test::Scratch s;
  std::string text = "first line\n";
  for (int n = 2; n <= 12; ++n) text += "row " + std::to_string(n) + "\n";
  s.write("a.c", text);
  TmuxSession tmux(editing(s, "a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();
  tmux.send("\x0b");  // Ctrl K
  ASSERT_TRUE(tmux.wait_for_text("Save eDit Quit Block blocK Copy Y(delete) moVe Hide W R X 1 2 3 4 5 6 7 8 9"))
      << tmux.screen();
  std::vector<std::pair<std::string, int>> items = bar_items(tmux.screen());
  ASSERT_EQ(items.size(), 21u) << tmux.screen();
  tmux.send("\x1b");
  ASSERT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();
  auto column = [&](const std::string& name) {
    for (const auto& [item, col] : items) {
      if (item == name) return col;
    }
    ADD_FAILURE() << name;
    return 0;
  };
  // Clicks the item `name` of the Ctrl K bar; waits for `shows` (and ends
  // its prompt or message with Esc unless it is the status line's) and for
  // the menu bar to come back. The cursor must not have moved, or be at
  // `cursor` when one is given.
  auto run = [&](const std::string& name, const char* shows = nullptr, const char* cursor = nullptr) {
    SCOPED_TRACE(name);
    const std::string before = cursor ? cursor : cursor_shown(tmux);
    tmux.send("\x0b");
    ASSERT_TRUE(tmux.wait_for_text("Y(delete)")) << tmux.screen();
    click(tmux, column(name), 0);
    if (shows != nullptr) {
      EXPECT_TRUE(tmux.wait_for_text(shows)) << tmux.screen();
      if (cursor == nullptr) tmux.send("\x1b");
    }
    EXPECT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();
    EXPECT_TRUE(wait_cursor(tmux, before)) << tmux.screen();
  };
  ASSERT_TRUE(tmux.wait_for_text("row 12")) << tmux.screen();
  const std::string plain_row = screen_row(tmux.settled_screen(true), 2);

  run("Block");
  tmux.send("\x1b[C\x1b[C\x1b[C\x1b[C");
  ASSERT_TRUE(wait_cursor(tmux, "     4:   1:  5")) << tmux.screen();
  run("blocK");  // "firs" is the block now, shown in the block's colours
  EXPECT_TRUE(wait_until([&] { return screen_row(tmux.screen(true), 2) != plain_row; })) << plain_row;
  EXPECT_NE(plain_row.find("first line"), std::string::npos);
  const auto row_is_plain = [&](bool plain) {
    return wait_until([&] { return (screen_row(tmux.screen(true), 2) == plain_row) == plain; });
  };
  run("Hide");
  EXPECT_TRUE(row_is_plain(true)) << tmux.screen(true);
  run("Hide");
  EXPECT_TRUE(row_is_plain(false)) << tmux.screen(true);
  // The cursor stands at the block's end: the copy goes in front of it.
  run("Copy", nullptr, "     0:   1:  1");
  EXPECT_TRUE(tmux.wait_for_text("firsfirst line")) << tmux.screen();
  run("Y(delete)", nullptr, "     0:   1:  1");
  EXPECT_TRUE(wait_gone(tmux, "firsfirst")) << tmux.screen();
  run("moVe", "Block end before start");  // the block went with the deletion
  // The line the status line shows the cursor on, once it is `line`.
  auto wait_line = [&](int line) { return wait_until([&] { return std::stoi(cursor_shown(tmux).substr(7, 4)) == line; }); };
  // Mark n on line n + 1; Ctrl Q n goes back to each.
  for (int n = 1; n <= 9; ++n) {
    tmux.send("\x1b[B");
    ASSERT_TRUE(wait_line(n + 1)) << tmux.screen();
    run(std::to_string(n));
  }
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE("mark " + std::to_string(n));
    tmux.send("\x11" + std::to_string(n));  // Ctrl Q n
    EXPECT_TRUE(wait_line(n + 1)) << tmux.screen();
  }
  run("W", "File to write :");
  run("R", "File to read :");
  run("eDit", "File to edit :");
  tmux.send("Z");
  ASSERT_TRUE(tmux.wait_for_text("Zrow 10")) << tmux.screen();
  ASSERT_TRUE(wait_cursor(tmux, "    60:  10:  2")) << tmux.screen();
  run("Save");
  EXPECT_NE(nib_test::wait_for_file_text(s.path("a.c").string(), "Z"), text);
  run("Quit", "no file", "     0:   1:  1");
  tmux.send("\x0b");
  ASSERT_TRUE(tmux.wait_for_text("Y(delete)")) << tmux.screen();
  click(tmux, column("X"), 0);
  EXPECT_TRUE(tmux.wait_for_exit()) << tmux.screen();
}

TEST(MenuTerminal, AltFOpensFileArrowsMoveSidewaysEscCloses) {
  test::Scratch s;
  s.write("a.c", "int main(void) { return 0; }\nsecond line of the text\n");
  TmuxSession tmux(editing(s, "a.c"));
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text(kBar)) << tmux.screen();

  tmux.send("\x1b" "f");  // Alt F
  ASSERT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
  const std::string file = tmux.screen();
  EXPECT_EQ(file.substr(file.find('\n') + 1).rfind(kCorner, 0), 0u) << file;  // the frame from row 1, column 0
  EXPECT_NE(file.find("\u2502Save file and edit new    \u2502"), std::string::npos) << file;

  tmux.send("\x1b[C");  // Right: Move
  ASSERT_TRUE(tmux.wait_for_text(kMoveItem)) << tmux.screen();
  EXPECT_TRUE(wait_gone(tmux, kFileItem)) << tmux.screen();
  tmux.send("\x1b[D");  // Left: File again
  ASSERT_TRUE(tmux.wait_for_text(kFileItem)) << tmux.screen();
  EXPECT_TRUE(wait_gone(tmux, kMoveItem)) << tmux.screen();

  tmux.send("\x1b");  // Esc: the menus close, the text is whole again
  EXPECT_TRUE(wait_gone(tmux, kCorner)) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for_text("int main(void) { return 0; }")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for_text("second line of the text")) << tmux.screen();

  tmux.send("\x1bx");  // Alt X
  EXPECT_TRUE(tmux.wait_for_exit()) << tmux.screen();
}

}  // namespace
}  // namespace nib
