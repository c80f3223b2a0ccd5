// The help viewer on the headless screen, over a help file of the tests'
// own: pages and their references as the screen shows them, the keys and
// the mouse that choose and follow references, F1 in the text and in a
// pull-down, the screen given back, the three messages; and the page
// index and parse on their own, on files of every shape.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/config/help_page.h"
#include "nib/config/help_viewer.h"
#include "nib/core/dispatch.h"
#include "nib/menus/menu.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"
#include "tests/nib/help_file_fixture.h"
#include "tests/nib/menus/menu_fixture.h"

namespace nib::test {
namespace {

constexpr KeyCode kRight = 0x14D, kHome = 0x147, kEnd = 0x14F;
constexpr int kTop = 2;  // window_top_row: the page's second line is drawn here

// 30 pages, page k reading "page k" on its first shown row.
std::vector<std::string> numbered_pages() {
  std::vector<std::string> pages;
  for (int k = 0; k < kHelpPages; ++k) pages.push_back("hidden " + std::to_string(k) + "\npage " + std::to_string(k) + "\n");
  return pages;
}

class HelpViewer : public MenuTest {
 protected:
  HelpFile help;

  // The text of the shown page at a wait: rows from kTop, `rows` of them.
  static std::string page_rows(const Wait& w, int rows) {
    std::string out;
    for (int r = kTop; r < kTop + rows; ++r) out += row_text(w, r) + "\n";
    return out;
  }
  // Columns of the row of a wait in the selected reference's colour.
  static std::string selected_on(const Wait& w, int row) {
    return attributes(w, row, 0, 40, {{selected(), '#'}, {colour(COL_HELP), '.'}});
  }
  static int selected() {
    const int help = colour(COL_HELP);
    return (help >> 4 & 0x0F) | (help << 4 & 0xF0);
  }
};

TEST_F(HelpViewer, ThePagesEdgeCases) {
  // Page 12 says where a reference led.
  std::vector<std::string> base = numbered_pages();
  struct Case {
    const char* name;
    std::string page0;          // page 0 (the others are numbered_pages's)
    std::vector<KeyCode> keys;  // the last one leaves the viewer
    std::string first_shown;    // the page's rows at the first wait
    std::string selected;       // the selection on row kTop at the first wait, as selected_on gives it
    std::string after;          // the first shown row at the second wait ("" when there is none)
  };
  const std::string two_col = "h\n" + help_link(3, "one") + "   " + help_link(4, "two") + "\n" + help_link(5, "three") + " " +
                              help_link(6, "four") + "\n" + help_link(7, "five") + "  " + help_link(8, "six") + "\n";
  const Case cases[] = {
      {"a page without references closes on any key", "h\nplain text\n", {'x'}, "plain text\n", std::string(40, '.'), ""},
      {"the reference 12 leads to page 12, four columns right of its 0x10",
       "h\nsee " + help_link(12, "word") + " here\n",
       {kEnter, kEsc},
       "see     word  here\n",
       "........####............................",
       "page 12"},
      {"a letter follows the first reference starting with it, whatever is selected",
       "h\n" + help_link(3, "alpha") + " " + help_link(5, "beta") + " " + help_link(7, "bravo") + "\n",
       {kRight, kRight, 'B', kEsc},
       "   alpha     beta     bravo\n",
       "...#####................................",
       "page 5"},
      {"Down in a column of references moves to the one below in that column",
       two_col,
       {kRight, 0x150, kEnter, kEsc},
       "   one       two\n   three     four\n   five      six\n",
       "...###..................................",
       "page 6"},
      {"Down again and Up come back; Home and End take the first and the last",
       two_col,
       {kEnd, kHome, 0x150, 0x150, 0x148, kEnter, kEsc},
       "   one       two\n   three     four\n   five      six\n",
       "...###..................................",
       "page 5"},
      {"Left from the first wraps to the last", two_col, {0x14B, kEnter, kEsc}, "   one       two\n", "...###..........", "page 8"},
  };
  start("text\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> pages = base;
    pages[0] = c.page0;
    help.write_pages(pages);
    std::vector<Step> steps;
    for (KeyCode k : c.keys) steps.push_back(key(k));
    const std::size_t before = waits().size();
    EXPECT_EQ(with_script(steps, [] { return help_show(0); }), 1);
    ASSERT_GE(waits().size(), before + 1);
    const Wait& first = waits()[before];
    const int rows = static_cast<int>(std::count(c.first_shown.begin(), c.first_shown.end(), '\n'));
    EXPECT_EQ(page_rows(first, rows), c.first_shown);
    EXPECT_EQ(selected_on(first, kTop).substr(0, c.selected.size()), c.selected);
    EXPECT_EQ(first.menu_depth, -1);
    EXPECT_EQ(row_text(waits().back(), kTop), c.after.empty() ? row_text(first, kTop) : c.after);
  }
}

TEST_F(HelpViewer, AFileWithoutFormFeedsIsShownAsPagesOf2048Bytes) {
  // Lines of 64 characters, each naming its offset: 32 to a page.
  std::string bytes;
  for (int line = 0; bytes.size() < 5000; ++line) {
    char text[80];
    std::snprintf(text, sizeof text, "offset %06zu%-50s\n", bytes.size(), "");
    bytes += text;
  }
  help.write_bytes(bytes);
  start("text\n");
  for (int page : {1, 2, 0}) {
    SCOPED_TRACE(page);
    with_script({key('x')}, [&] { return help_show(page); });
    // The first line of each page is hidden: the second starts 64 bytes in.
    char expect[32];
    std::snprintf(expect, sizeof expect, "offset %06d", page * 2048 + 64);
    EXPECT_EQ(row_text(waits().back(), kTop), expect);
    // Page 2 ends with the file.
    EXPECT_EQ(help_viewer.text_length, page < 2 ? 2048 : static_cast<int>(bytes.size()) - 4096);
  }
  with_script({key('x')}, [] { return help_show(3); });  // past the last page: page 0
  EXPECT_EQ(row_text(waits().back(), kTop), "offset 000064");
}

TEST_F(HelpViewer, AClickOnAReferenceFollowsItAndAClickAboveTheWindowCloses) {
  std::vector<std::string> pages = numbered_pages();
  pages[0] = "h\n" + help_link(3, "three") + "   " + help_link(9, "nine") + "\n\n  not a reference\n";
  help.write_pages(pages);
  start("text\n");
  // "nine" stands at columns 15-18 of row kTop; a click on no reference does nothing.
  with_script({click(5, kTop + 2), click(15, kTop), click(3, 0)}, [] { return help_show(0); });
  ASSERT_EQ(waits().size(), 3u);
  EXPECT_EQ(selected_on(waits()[1], kTop).substr(0, 18), "...#####..........");  // still the first
  EXPECT_EQ(row_text(waits()[2], kTop), "page 9");
  EXPECT_EQ(screen.menu_depth, 0);
}

TEST_F(HelpViewer, EscGivesTheScreenBackCellForCell) {
  help.write_pages({"h\n" + help_link(1, "one") + "\n", "h\npage 1\n"});
  start("first line\n\tsecond line\nthird\n");
  const std::vector<std::uint16_t> before(screen_cells, screen_cells + 25 * kScreenCols);
  with_script({key(kEnter), key(kEsc)}, [] { return help_show(0); });
  redraw_rows(REDRAW_FINISH, 0, 0);
  EXPECT_EQ(std::vector<std::uint16_t>(screen_cells, screen_cells + 25 * kScreenCols), before);
}

TEST_F(HelpViewer, F1ShowsThePageOfTheTextOrOfTheHighlightedItem) {
  help.write_pages(numbered_pages());
  start("text\n");
  // In the text: the topic is the main loop's, page 0.
  with_script({key(kEsc)}, [] { return dispatch_command(CMD_HELP); });
  EXPECT_EQ(row_text(waits().back(), kTop), "page 0");
  // In the Compile pull-down on Make, and on the bar on Compile's item.
  with_script({key(0x150), key(0x150), key(kF1), key(kEsc), key(kEsc)}, [] { return open_menu(MENU_COMPILE, 0); });
  EXPECT_EQ(row_text(waits()[waits().size() - 2], kTop), "page 26");
  const std::size_t last_before = waits().size();
  with_script({key(kRight), key(kRight), key(kRight), key(kRight), key(kF1), key(kEsc), key(kEsc)},
              [] { return open_menu(MENU_BAR, 0); });
  EXPECT_EQ(row_text(waits()[last_before + 5], kTop), "page 8");  // Delete's
  // In a prompt: the page of the command asking.
  const std::size_t in_prompt = waits().size();
  with_script({key(kF1), key(kEsc), key(kEsc)}, [] { return dispatch_command(CMD_GOTO_LINE); });
  EXPECT_EQ(row_text(waits()[in_prompt + 1], kTop), "page 3");
  EXPECT_EQ(screen.help_topic, 0);
}

TEST_F(HelpViewer, TheDefaultHelpPathOpensTheEditorsOwnHelpFile) {
  EXPECT_STREQ(settings.help_path, kDefaultSettings.help_path);  // the fixture's settings
  start("text\n");
  with_script({key(kEsc)}, [] { return help_show(0); });
  EXPECT_EQ(row_text(waits().back(), kTop).rfind("NIB HELP - the index", 0), 0u) << row_text(waits().back(), kTop);
}

TEST_F(HelpViewer, TheThreeMessages) {
  start("text\n");
  help.name_it();  // no file yet
  for (int attempt = 0; attempt < 2; ++attempt) {
    with_script({key(kEsc)}, [] { return help_show(0); });
    EXPECT_EQ(row_text(waits().back(), 2).rfind("Cannot find help file : Press Esc", 0), 0u) << row_text(waits().back(), 1);
  }
  help.write_bytes("");
  with_script({key(kEsc)}, [] { return help_show(4); });
  EXPECT_NE(row_text(waits().back(), 2).find("Invalid help file"), std::string::npos);
  // A file that appears later is found at the next F1.
  help.write_pages(numbered_pages());
  EXPECT_EQ(with_script({key(kEsc)}, [] { return help_show(4); }), 1);
  EXPECT_EQ(row_text(waits().back(), kTop), "page 4");
}

// The index and the parse without a screen, over a file in memory.
struct Memory {
  std::string bytes;
  int reads = 0;
};
int read_memory(void* context, long offset, std::uint8_t* buf, int n) {
  Memory& m = *static_cast<Memory*>(context);
  ++m.reads;
  if (offset < 0 || offset >= static_cast<long>(m.bytes.size())) return 0;
  const int got = std::min<long>(n, static_cast<long>(m.bytes.size()) - offset);
  std::memcpy(buf, m.bytes.data() + offset, static_cast<std::size_t>(got));
  return got;
}

TEST(HelpIndex, PagesEndAtFormFeedsOrAfter2048BytesAndOnlyAsFarAsNeeded) {
  struct Case {
    const char* name;
    std::string file;
    int page;
    std::vector<int> starts;  // the index's entries 0 to page + 1 afterwards
    std::vector<int> lengths; // help_read_page of pages 0 to page
  };
  const std::string k2048(2048, 'a');
  const Case cases[] = {
      {"form feeds", "ab\fcde\f\ff", 3, {0, 3, 7, 8, 9}, {2, 3, 0, 1}},
      {"no form feed", std::string(5000, 'b'), 2, {0, 2048, 4096, 5000}, {2048, 2048, 904}},
      {"a page of exactly 2048 bytes keeps its form feed", k2048 + "\fnext", 1, {0, 2049, 2053}, {2048, 4}},
      {"a form feed right at the start", "\fx", 1, {0, 1, 2}, {0, 1}},
      {"pages past the end are empty", "one", 3, {0, 3, 3, 3, 3}, {3, 0, 0, 0}},
      {"an empty file", "", 0, {0, 0}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Memory m{c.file};
    HelpIndex index;
    help_index_to(index, c.page, read_memory, &m);
    ASSERT_GE(index.known, c.page + 2);
    for (std::size_t k = 0; k < c.starts.size(); ++k) EXPECT_EQ(index.page_start[k], c.starts[k]) << k;
    std::vector<std::uint8_t> buf(kHelpPageBytes + 1);
    for (std::size_t k = 0; k < c.lengths.size(); ++k) {
      EXPECT_EQ(help_read_page(index, static_cast<int>(k), read_memory, &m, buf.data()), c.lengths[k]) << k;
    }
  }
  // Page 0 of a long file is found with one read.
  Memory m{std::string(100000, 'c')};
  HelpIndex index;
  help_index_to(index, 0, read_memory, &m);
  EXPECT_EQ(m.reads, 1);
  help_index_to(index, 29, read_memory, &m);
  EXPECT_EQ(index.known, kHelpPages + 1);
  EXPECT_EQ(index.page_start[30], 30 * 2048);
}

TEST(HelpParse, ReferencesTheirColumnsAndTheCancelledOnes) {
  struct Case {
    const char* name;
    std::string page;
    std::string shown;                  // the text after the parse
    std::vector<std::string> links;     // "row col length target text" each
  };
  const Case cases[] = {
      {"one reference", "h\n\x10" "12 word\x11.", "h\n    word .", {"3 4 4 12 word"}},
      {"spaces after the number", "\x10" "7   x\x11", "     x ", {"2 5 1 7 x"}},
      {"a second 0x10 before any digit cancels", "\x10\x10" "3 y\x11", "  3 y\x11", {}},
      {"after a digit it is text", "\x10" "3\x10y\x11", "  \x10y ", {"2 2 2 3 \x10y"}},
      {"a carriage return restarts the column", "ab\r\x10" "1 z\x11", "ab\r   z ", {"2 3 1 1 z"}},
      {"a huge number is capped", "\x10" "99999999999 q\x11", "             q ", {"2 13 1 32767 q"}},
      {"an unclosed reference is not one", "\x10" "5 open", "   open", {}},
      {"a reference without text", "\x10" "5\x11", "   ", {"2 2 0 5 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> buf(c.page.begin(), c.page.end());
    buf.push_back(0xEE);
    HelpPage page;
    help_parse(buf.data(), static_cast<int>(c.page.size()), 2, page);
    EXPECT_EQ(std::string(buf.begin(), buf.end() - 1), c.shown);
    EXPECT_EQ(buf.back(), 0);
    std::vector<std::string> links;
    for (int k = 0; k < page.link_count; ++k) {
      const HelpLink& l = page.links[static_cast<std::size_t>(k)];
      links.push_back(std::to_string(l.row) + " " + std::to_string(l.col) + " " + std::to_string(l.length) + " " +
                      std::to_string(l.target) + " " + std::string(reinterpret_cast<const char*>(l.text), static_cast<std::size_t>(l.length)));
    }
    EXPECT_EQ(links, c.links);
  }
  // Beyond 60 references the last entry is reused.
  std::string many;
  for (int k = 0; k < 70; ++k) many += help_link(k % 30, "r" + std::to_string(k)) + "\n";
  std::vector<std::uint8_t> buf(many.begin(), many.end());
  buf.push_back(0);
  HelpPage page;
  help_parse(buf.data(), static_cast<int>(many.size()), 0, page);
  EXPECT_EQ(page.link_count, kHelpLinks);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(page.links[59].text), 3), "r69");
}

}  // namespace
}  // namespace nib::test
