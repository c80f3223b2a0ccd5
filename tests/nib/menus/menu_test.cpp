// The menus on the headless screen: every pull-down's frame, items, key
// names and help; the bar and the prefix bars; moving sideways; Esc in the
// two bar modes; the mouse; F1; a short screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/menus/menu.h"
#include "nib/platform/video.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"
#include "tests/nib/menus/menu_fixture.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

constexpr int kBoxChar = 0xD5;  // ╒, the frame's top left corner

struct Golden {
  int menu;
  const char* box;  // its rows from the frame's top to its bottom, each from the frame's left to its right
};

// Each pull-down as it opens from the text, first item highlighted, at its
// position in the default settings.
const Golden kBoxes[] = {
      {2, R"(
╒══════════════════════════╕
│ Edit            Shift F3 │
│ Save            Shift F4 │
│ Abort              Alt Q │
│ Read               Alt I │
│ Write              Alt W │
│ Configure                │
│ eXit               Alt X │
├──────────────────────────┤
│Save file and edit new    │
│file                      │
╘══════════════════════════╛
)"},
      {3, R"(
╒══════════════════════════╕
│ Left                Home │
│ toP            Ctrl Home │
│ Start          Ctrl PgUp │
│ Right                End │
│ bottoM          Ctrl End │
│ End            Ctrl PgDn │
│ Number             Alt N │
│ Tag                   F5 │
│ Block                    │
│ blocK                    │
│ [                  Alt J │
│ to mArk                  │
├──────────────────────────┤
│Move cursor to left of    │
│screen                    │
╘══════════════════════════╛
)"},
      {4, R"(
╒══════════════════════════╕
│ Insert                   │
│ Overtype                 │
│ Restore               F2 │
│ Lower                    │
│ Upper                    │
│ Graphic            Alt 7 │
│ Setseq                   │
│ seQ                      │
│ Comment            Alt U │
│ +                  Alt 0 │
│ -                  Alt 9 │
│ Auto           Shift Tab │
├──────────────────────────┤
│Enter Insert mode         │
│                          │
╘══════════════════════════╛
)"},
      {5, R"(
╒══════════════════════════╕
│ Block              Alt A │
│ blocK              Alt Z │
│ Delete                   │
│ Move                     │
│ Copy                     │
│ Save                  F4 │
│ Restore               F3 │
│ Tag                   F6 │
│ Hilite             Alt H │
│ Yank               Alt Y │
│ Place mark               │
├──────────────────────────┤
│Mark the start of a block │
│                          │
╘══════════════════════════╛
)"},
      {6, R"(
╒══════════════════════════╕
│ Word                     │
│ End of line              │
│ Line                     │
│ Paragraph                │
│ Block                    │
│ Tag                      │
│ ]                        │
│ All buffer               │
│ No of lines              │
├──────────────────────────┤
│One word                  │
│                          │
╘══════════════════════════╛
)"},
      {7, R"(
╒══════════════════════════╕
│ Find            Shift F7 │
│ Case               Alt K │
│ Next                  F7 │
│ Last                  F8 │
│ Again             Ctrl L │
│ Replace         Shift F8 │
│ Global             Alt G │
│ eXit                     │
├──────────────────────────┤
│Search for string         │
│                          │
╘══════════════════════════╛
)"},
      {8, R"(
╒══════════════════════════╕
│ Compile               F9 │
│ Debug                F10 │
│ Make            Shift F9 │
│ cOmpare            Alt O │
│ System          Shift F6 │
│ Print          Shift F10 │
│ eXit                     │
├──────────────────────────┤
│Compile the program in    │
│this buffer               │
╘══════════════════════════╛
)"},
      {9, R"(
╒══════════════════════════╕
│ Store macro              │
│ Write                    │
│ Read                     │
│ Log                      │
├──────────────────────────┤
│Store keystrokes in a     │
│macro                     │
╘══════════════════════════╛
)"},
      {10, R"(
╒══════════════════════════╕
│ Replay macro             │
│ Write                    │
│ Read                     │
│ Log                      │
│ Number                   │
├──────────────────────────┤
│ Replay keyboard macro    │
│                          │
╘══════════════════════════╛
)"},
      {11, R"(
╒══════════════════════════╕
│ Lmarg              Alt L │
│ Rmarg                    │
│ Tabs                     │
│ Format            Ctrl B │
│ Update                   │
│ Spaces                   │
│ tAbs                     │
│ eXit                     │
├──────────────────────────┤
│Set left margin           │
│                          │
╘══════════════════════════╛
)"},
};

// The position of pull-down m in the default settings.
int box_col(int m) { return kDefaultSettings.menu_pos[static_cast<std::size_t>(m - 1)][0]; }
int box_row(int m) { return kDefaultSettings.menu_pos[static_cast<std::size_t>(m - 1)][1]; }

// The pull-down whose frame stands on row 1 of the wait's screen, or 0.
int box_shown(const Wait& w) {
  for (int m = MENU_FILE; m <= MENU_TEXT; ++m) {
    if ((w.cells[static_cast<std::size_t>(kScreenCols + box_col(m) - 1)] & 0xFF) == kBoxChar) return m;
  }
  return 0;
}

// The menu bar's item columns: File Move Edit Block Delete Search Compile
// Record Play Text 1 2 3 4 5.
constexpr int kBarCols[] = {0, 5, 10, 15, 21, 28, 35, 43, 50, 55, 60, 62, 64, 66, 68};

// The bar item shown highlighted on row 0, or -1.
int bar_item_shown(const Wait& w) {
  for (int k = 0; k < 15; ++k) {
    if ((w.cells[static_cast<std::size_t>(kBarCols[k])] >> 8) == colour(COL_MENUBAR_SEL)) return k;
  }
  return -1;
}

TEST_F(MenuTest, EveryPullDownShowsItsItemsKeysAndHelpInItsFrame) {
  start("one two\nthree\n");
  for (const Golden& g : kBoxes) {
    SCOPED_TRACE("menu " + std::to_string(g.menu));
    EXPECT_EQ(with_script({key(kEsc)}, [&] { return open_menu(g.menu, 0); }), MENU_LEFT);
    const int c = box_col(g.menu), r = box_row(g.menu);
    int rows = 0;
    for (const char* p = g.box + 1; *p != '\0'; ++p) rows += *p == '\n';
    EXPECT_EQ("\n" + area(waits().back(), r - 1, c - 1, r - 2 + rows, c + 26), std::string(g.box));
    EXPECT_EQ(screen.menu_depth, 0);
  }
}

TEST_F(MenuTest, HotLettersFrameHelpAndTheHighlightedItemTakeTheirColours) {
  start("text\n");
  const int item = colour(COL_MENUITEM), box = colour(COL_MENUBOX), sel = colour(COL_MENUITEM_SEL);
  with_script({key(kEsc)}, [] { return open_menu(MENU_FILE, 0); });
  const Wait& w = waits()[0];
  const std::vector<std::pair<int, char>> legend = {{item, 'i'}, {box, 'b'}, {sel, 's'}};
  EXPECT_EQ(attributes(w, 1, 0, 28, legend), std::string(28, 'b'));                   // top of the frame
  EXPECT_EQ(attributes(w, 2, 0, 28, legend), "b" + std::string(26, 's') + "b");      // Edit, highlighted
  EXPECT_EQ(attributes(w, 3, 0, 28, legend), "bib" + std::string(24, 'i') + "b");    // Save: S, and Shift F4 plain
  EXPECT_EQ(attributes(w, 8, 0, 28, legend), "biib" + std::string(23, 'i') + "b");   // eXit: X
  EXPECT_EQ(attributes(w, 9, 0, 28, legend), std::string(28, 'b'));                   // separator
  EXPECT_EQ(attributes(w, 10, 0, 28, legend), std::string(28, 'b'));                  // help

  // Items in a colour of their own still show their hot letters, in the box
  // colour turned round to stand out from the item colour.
  settings.colours[COL_MENUITEM] = 0x71;
  choose_colour_table();
  with_script({key(kEsc)}, [] { return open_menu(MENU_FILE, 0); });
  EXPECT_EQ(attributes(waits()[1], 3, 1, 3, {{0x71, 'i'}, {0x43, 'h'}}), "ihi");
}

TEST_F(MenuTest, TheBarHighlightsItsItemAndShowsItsHelpBesideTheStatusLine) {
  settings.line_rows[LINE_MENUHELP] = settings.line_rows[LINE_STATUS];
  start("text\n");
  with_script({key(kRightKey), key(kEsc)}, [] { return open_menu(MENU_BAR, 0); });
  ASSERT_EQ(waits().size(), 2u);
  EXPECT_EQ(row_text(waits()[0], 1).substr(0, 41), "Edit Save Abort Read Write Configure eXit");
  EXPECT_EQ(row_text(waits()[1], 1).substr(0, 56), "Left Top Start Right Bottom End Number Tag Block blocK [");
  EXPECT_NE(row_text(waits()[1], 1).find("no file"), std::string::npos);
  const int bar = colour(COL_MENUBAR), hot = colour(COL_MENUBOX), sel = colour(COL_MENUBAR_SEL);
  EXPECT_EQ(attributes(waits()[1], 0, 0, 10, {{bar, '.'}, {hot, 'h'}, {sel, 's'}}), "h....ssss.");
  EXPECT_EQ(screen.menu_depth, 0);
  EXPECT_EQ(line_text[LINE_MENUHELP][0], '\0');
}

TEST_F(MenuTest, RightAndLeftMoveBetweenThePullDownsAndStopOnCommandItems) {
  start("first line\nsecond\n");
  // File; Move, Edit, Move, File; Left to "5", a command: only highlighted;
  // Right opens File again, as the bar is still moving between pull-downs.
  const int result = with_script({key(kRightKey), key(kRightKey), key(kLeftKey), key(kLeftKey), key(kLeftKey), key(kRightKey),
                                  key(kEsc)},
                                 [] { return open_menu(MENU_FILE, 0); });
  EXPECT_EQ(result, MENU_LEFT);
  struct Expect {
    int box;   // pull-down open
    int item;  // bar item highlighted
  };
  const Expect expected[] = {{MENU_FILE, 0}, {MENU_MOVE, 1}, {MENU_EDIT, 2}, {MENU_MOVE, 1},
                             {MENU_FILE, 0}, {0, 14},        {MENU_FILE, 0}};
  ASSERT_EQ(waits().size(), std::size(expected));
  for (std::size_t j = 0; j < std::size(expected); ++j) {
    SCOPED_TRACE("wait " + std::to_string(j));
    EXPECT_EQ(box_shown(waits()[j]), expected[j].box);
    EXPECT_EQ(bar_item_shown(waits()[j]), expected[j].item);
    EXPECT_EQ(waits()[j].menu_depth, expected[j].box != 0 ? 2 : 1);
  }
  // The text the box covered is back while the bar alone is up.
  EXPECT_EQ(row_text(waits()[5], 2), "first line");
  EXPECT_EQ(screen.menu_depth, 0);

  // Delete's list drops down on the way like a pull-down, and is left
  // sideways the same way; nothing is deleted.
  with_script({key(kRightKey), key(kRightKey), key(kLeftKey), key(kLeftKey), key(kEsc)},
              [] { return open_menu(MENU_BLOCK, 0); });
  const int via_delete[] = {MENU_BLOCK, MENU_DELETE_PART, MENU_SEARCH, MENU_DELETE_PART, MENU_BLOCK};
  for (std::size_t j = 0; j < std::size(via_delete); ++j) EXPECT_EQ(box_shown(waits()[7 + j]), via_delete[j]) << j;
  EXPECT_EQ(buffer_text(), "first line\nsecond\n");

  // Right from Text goes to "1", which is not run.
  with_script({key(kLeftKey), key(kRightKey), key(kRightKey), key(kEsc)}, [] { return open_menu(MENU_TEXT, 0); });
  EXPECT_EQ(box_shown(waits()[12]), MENU_TEXT);
  EXPECT_EQ(box_shown(waits()[13]), MENU_PLAY);
  EXPECT_EQ(box_shown(waits()[14]), MENU_TEXT);
  EXPECT_EQ(box_shown(waits()[15]), 0);
  EXPECT_EQ(bar_item_shown(waits()[15]), 10);
}

TEST_F(MenuTest, EscInAPullDownClosesThePermanentBarButReturnsToTheBanner) {
  for (const bool banner : {false, true}) {
    SCOPED_TRACE(banner ? "banner" : "menu bar");
    start("text\n", banner);
    std::vector<Step> keys = {key(kEsc)};
    if (banner) keys.push_back(key(kEsc));
    const std::size_t first = waits().size();
    EXPECT_EQ(with_script(keys, [] { return open_menu(MENU_SEARCH, 0); }), MENU_LEFT);
    ASSERT_EQ(waits().size(), first + keys.size());
    EXPECT_EQ(box_shown(waits()[first]), MENU_SEARCH);
    EXPECT_EQ(row_text(waits()[first], 0).substr(0, 9), "File Move");
    if (banner) {
      EXPECT_EQ(box_shown(waits()[first + 1]), 0);
      EXPECT_EQ(bar_item_shown(waits()[first + 1]), 5);
    }
    EXPECT_EQ(std::string(line_text[LINE_MENUBAR].data()), banner ? kTitleText : kMenuBarText);
    EXPECT_EQ(screen.menu_depth, 0);
  }
}

TEST_F(MenuTest, DOnTheBarOpensTheDeleteListAndEscThereEndsTheDelete) {
  for (const bool banner : {false, true}) {
    SCOPED_TRACE(banner ? "banner" : "menu bar");
    start("text\n", banner);
    std::vector<Step> keys = {key('d'), key(kEsc)};
    if (banner) keys.push_back(key(kEsc));  // back on the bar: Esc again leaves it
    const std::size_t first = waits().size();
    EXPECT_EQ(with_script(keys, [] { return open_menu(MENU_BAR, 0); }), MENU_LEFT);
    EXPECT_EQ(area(waits()[first + 1], 1, 22, 1, 22), "\u2552\n");  // the list under Delete
    if (banner) {
      EXPECT_EQ(bar_item_shown(waits()[first + 2]), 4);
    }
    EXPECT_EQ(current_buffer.length, 5);
    EXPECT_EQ(screen.menu_depth, 0);
  }
}

TEST_F(MenuTest, ACommandFromTheBarOrAPullDownRunsAndGivesTheMenuLevelBack) {
  start("0123456789\n");
  cursor_at(7);
  EXPECT_EQ(with_script({key('m'), key('s')}, [] { return open_menu(MENU_BAR, 0); }), 1);  // Move, Start
  EXPECT_EQ(current_buffer.cursor_offset, 0);
  EXPECT_EQ(screen.menu_depth, 0);
  EXPECT_EQ(with_script({key('2')}, [] { return open_menu(MENU_BAR, 0); }), 1);  // buffer 2
  EXPECT_EQ(screen.menu_depth, 0);
  // Back in the text a menu key opens its menu at once.
  EXPECT_EQ(translate_key(kAltF, INPUT_EDIT), -CMD_MENU_FILE);

  // A letter that is no item's beeps and the menu stays.
  const int beeps = headless_beeps();
  EXPECT_EQ(with_script({key('z'), key(kEsc)}, [] { return open_menu(MENU_FILE, 0); }), MENU_LEFT);
  EXPECT_EQ(headless_beeps(), beeps + 1);
}

TEST_F(MenuTest, PrefixBarsShortenWhatDoesNotFitToItsHotLetter) {
  start("text\n");
  EXPECT_EQ(with_script({key('b')}, [] { return open_menu(MENU_BLOCKFILE, 0); }), 1);  // Block: its start here
  EXPECT_EQ(row_text(waits()[0], 0), "Save eDit Quit Block blocK Copy Y(delete) moVe Hide W R X 1 2 3 4 5 6 7 8 9");
  with_script({key(kEsc)}, [] { return open_menu(MENU_QUICK, 0); });
  EXPECT_EQ(row_text(waits()[1], 0), "S(left) D(right) E(up) X(down) R(top) C(bottom) B K Y F A 1 2 3 4 5 6 7 8 9");
  // The help topic is the highlighted command's: S(left) moves the cursor (page 3).
  EXPECT_EQ(waits()[1].help_topic, 3);
  // The menu bar's items are the mouse's again.
  EXPECT_EQ(menu_view.item_col[5], 28);
  EXPECT_EQ(menu_view.item_hot[5], 'S');
  EXPECT_EQ(std::string(line_text[LINE_MENUBAR].data()), kMenuBarText);
}

TEST_F(MenuTest, AShortScreenShowsAtMostNineteenItemsOfABoxOnRowTwo) {
  start("text\n");
  with_script({key(kEsc)}, [] { return open_menu(MENU_BLOCKFILE, 0); });  // the bar shortens Write
  settings.menu_pos[MENU_BLOCKFILE - 1] = {1, 2};  // Ctrl K's 21 items as a pull-down
  EXPECT_EQ(with_script({key(kUp), key(kEsc)}, [] { return open_menu(MENU_BLOCKFILE, 0); }), MENU_LEFT);
  const Wait& w = waits()[1];
  EXPECT_EQ(row_text(w, 11).substr(0, 4), "\xB3 W ");                      // item 9, shortened for the rest of the run
  EXPECT_EQ(row_text(w, 20).substr(0, 4), "\xB3 7 ");                      // item 18, the last that fits
  EXPECT_EQ(static_cast<unsigned char>(row_text(w, 21)[0]), 0xC3);        // the separator
  EXPECT_EQ(static_cast<unsigned char>(row_text(w, 24)[0]), 0xD4);        // the frame's last row, the screen's
  // Up from the first item wraps to the last one shown.
  EXPECT_EQ(attribute(waits()[2], 20, 1), colour(COL_MENUITEM_SEL));
}

TEST_F(MenuTest, TheMouseChoosesOnTheBarAndInAPullDown) {
  start("0123456789\n");
  cursor_at(3);
  // A click on Block opens it; the pointer on its second row moves the
  // highlight there; a click chooses it: blocK marks the block end.
  EXPECT_EQ(with_script({click(16, 0), point(17, 3), click(17, 3)}, [] { return open_menu(MENU_BAR, 0); }), 1);
  EXPECT_EQ(box_shown(waits()[1]), MENU_BLOCK);
  EXPECT_EQ(current_buffer.marks[MARK_BLOCK_END], 3);
  EXPECT_EQ(screen.menu_depth, 0);
}

TEST_F(MenuTest, AClickOutsideThePullDownClosesItAndOnTheBarOpensAnother) {
  start("0123456789\n", true);
  // With the banner, a click outside closes the bar as well.
  EXPECT_EQ(with_script({click(60, 15)}, [] { return open_menu(MENU_FILE, 0); }), MENU_LEFT);
  EXPECT_EQ(waits().size(), 1u);
  EXPECT_EQ(screen.menu_depth, 0);
  // A click on Search while File is down: File closes, Search opens.
  with_script({click(29, 0), key(kEsc), key(kEsc)}, [] { return open_menu(MENU_FILE, 0); });
  EXPECT_EQ(box_shown(waits()[2]), MENU_SEARCH);
}

TEST_F(MenuTest, AClickOnAnItemChoosesThatItemWhateverIsHighlighted) {
  // The part-of-buffer list answers its position, so the answer names the
  // item chosen. A terminal reports the click with no motion before it.
  start("0123456789\nsecond\nthird\n");
  cursor_at(3);
  for (int initial : {0, 4, 8}) {
    for (int k = 0; k < 9; ++k) {
      SCOPED_TRACE("highlighted " + std::to_string(initial) + ", clicked " + std::to_string(k));
      EXPECT_EQ(with_script({click(30, 2 + k)}, [&] { return open_menu(MENU_DELETE_PART, initial); }), k + 1);
      EXPECT_EQ(current_buffer.cursor_offset, 3);  // no arrow the walk made reached the text
      EXPECT_EQ(screen.menu_depth, 0);
    }
  }
}

TEST_F(MenuTest, AClosedBoxGivesBackTheCellsItCovered) {
  start("0123456789\nsecond\nthird\n");
  const std::vector<std::uint16_t> before(screen_cells, screen_cells + 25 * kScreenCols);
  // Read's prompt is cancelled: the box comes back whole (the status line
  // the prompt's end redrew stays under its frame), and Esc closes it.
  with_script({key('R'), key(kEsc), key(kEsc)}, [] { return open_menu(MENU_FILE, 0); });
  ASSERT_EQ(waits().size(), 3u);
  EXPECT_EQ(row_text(waits()[1], 0).rfind("File to read", 0), 0u);
  EXPECT_EQ(area(waits()[2], 1, 0, 1, 27), "╒" + [] { std::string s; for (int i = 0; i < 26; ++i) s += "═"; return s; }() + "╕\n");
  redraw_rows(REDRAW_FINISH, 0, 0);
  redraw_lines();
  EXPECT_EQ(std::vector<std::uint16_t>(screen_cells, screen_cells + 25 * kScreenCols), before);
}

TEST_F(MenuTest, F1InAPullDownShowsHelpForTheHighlightedCommand) {
  struct Case {
    int menu;
    int downs;  // the item highlighted
    int page;   // its command's help page
  };
  const Case cases[] = {{MENU_FILE, 5, 25}, {MENU_COMPILE, 1, 23}, {MENU_COMPILE, 2, 26}, {MENU_MOVE, 10, 6}};
  start("text\n");
  for (const Case& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menu) + " item " + std::to_string(c.downs));
    std::vector<Step> steps(static_cast<std::size_t>(c.downs), key(kDown));
    steps.push_back(key(kF1));
    steps.push_back(key(kEsc));  // leaves the help viewer
    steps.push_back(key(kEsc));
    const std::size_t before = waits().size();
    screen.help_topic = 0;
    with_script(steps, [&] { return open_menu(c.menu, 0); });
    const Wait& in_help = waits()[before + static_cast<std::size_t>(c.downs) + 1];
    EXPECT_EQ(in_help.help_topic, c.page);
    EXPECT_EQ(box_shown(waits().back()), c.menu);  // drawn again after the viewer
    EXPECT_EQ(screen.help_topic, 0);
  }
}

}  // namespace
}  // namespace nib::test
