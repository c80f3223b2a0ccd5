// The menu table: the items of menus 1 to 16, one after another in menu
// order, and the names the bar builder shortened.
#include "nib/menus/menu_items.h"

#include <array>
#include <cstddef>

#include "nib/base/command_codes.h"
#include "nib/menus/menu.h"
#include "nib/platform/ascii.h"

namespace nib {
namespace {

// Every menu's items, menu 1 first.
constexpr MenuItem kItems[] = {
    // 1 Menu bar (bar)
    {"File", "Edit Save Abort Read Write Configure eXit", -2},
    {"Move", "Left Top Start Right Bottom End Number Tag Block blocK [", -3},
    {"Edit", "Insert Overtype Rest Lower Upper Graphic Setseq seQ Comment + - Auto", -4},
    {"Block", "Block blocK Delete Move Copy Save Restore Tag Hilite Yank", -5},
    {"Delete", "Delete part of the current buffer", 55},
    {"Search", "Find Case Next Last Again Replace Global", -7},
    {"Compile", "cOmpile dEbug Compare Dos Print", -8},
    {"Record", "Set up keyboard and file macros", -9},
    {"Play", "Recall keyboard and file macros", -10},
    {"Text", "Lmarg Rmarg Tabs Format Update", -11},
    {"1", "Edit buffer number 1", 125},
    {"2", "Edit buffer number 2", 126},
    {"3", "Edit buffer number 3", 127},
    {"4", "Edit buffer number 4", 128},
    {"5", "Edit buffer number 5", 129},
    // 2 File (pull-down)
    {"Edit", "Save file and edit new file", 2},
    {"Save", "Save file to disk & resume editing", 1},
    {"Abort", "Abort any changes to this file", 3},
    {"Read", "Insert contents of a disk file at cursor", 4},
    {"Write", "Write part of the current buffer to disk", 5},
    {"Configure", "Change settings for keybindings, colors etc.", 8},
    {"eXit", "Exit program", 9},
    // 3 Move (pull-down)
    {"Left", "Move cursor to left of screen", 108},
    {"toP", "Move cursor to top of screen", 99},
    {"Start", "Move cursor to begining of file", 101},
    {"Right", "Move cursor to end of line", 111},
    {"bottoM", "Move cursor to bottom of screen", 103},
    {"End", "Move cursor to end of file", 105},
    {"Number", "Move cursor to a particular line number", 37},
    {"Tag", "Exchange the TAG and the cursor", 87},
    {"Block", "Move to the start of the block", 88},
    {"blocK", "Move to the end of the block", 89},
    {"[", "Move to the corresponding bracket - (,[ or {", 83},
    {"to mArk", "Move to mark", 73},
    // 4 Edit (pull-down)
    {"Insert", "Enter Insert mode", 95},
    {"Overtype", "Enter Overtype mode", 96},
    {"Restore", "Restore last deletion at cursor position", 124},
    {"Lower", "Convert part of the buffer to lower case", 10},
    {"Upper", "Convert part of the buffer to upper case", 11},
    {"Graphic", "Insert Ascii graphic char at cursor position", 12},
    {"Setseq", "Set initial value of sequence number", 14},
    {"seQ", "Insert sequence number in text, and increment it", 13},
    {"Comment", "Right-justify the comment on this line", 15},
    {"+", "Move part of the buffer right 1 tab stop", 38},
    {"-", "Move part of the buffer left 1 tab stop", 39},
    {"Auto", "Toggle auto-indent mode", 16},
    // 5 Block (pull-down)
    {"Block", "Mark the start of a block", 84},
    {"blocK", "Mark the end of a block", 85},
    {"Delete", "Delete marked block", 120},
    {"Move", "Move marked block to cursor position", 91},
    {"Copy", "Copy marked block to cursor position", 92},
    {"Save", "Move text between cursor & TAG to block buffer", 93},
    {"Restore", "Copy block buffer to cursor position", 94},
    {"Tag", "Place the TAG at the current cursor position", 86},
    {"Hilite", "Show/hide the current block", 90},
    {"Yank", "Copy part of the text to the block holding buffer", 44},
    {"Place mark", "Place mark at the cursor position", 63},
    // 6 Delete (part of the buffer) (pull-down)
    {"Word", "One word", 0},
    {"End of line", "To the end of the line", 0},
    {"Line", "One line", 0},
    {"Paragraph", "One paragraph (up to next blank line)", 0},
    {"Block", "The currently marked block", 0},
    {"Tag", "The text between the TAG and the cursor", 0},
    {"]", "The text up to the end of a program block (})", 0},
    {"All buffer", "The whole buffer", 0},
    {"No of lines", "A specified no of lines", 0},
    // 7 Search (pull-down)
    {"Find", "Search for string", 23},
    {"Case", "Search for a string ignoring case", 24},
    {"Next", "Search for last pattern again", 121},
    {"Last", "Search for last pattern again", 122},
    {"Again", "Search for last pattern again", 123},
    {"Replace", "Replace found string with another", 25},
    {"Global", "Replace all found strings", 26},
    {"eXit", "Return to editing", 0},
    // 8 Compile (pull-down)
    {"Compile", "Compile the program in this buffer", 17},
    {"Debug", "Debug the program in this buffer", 18},
    {"Make", "Call MAKE with a specified makefile", 19},
    {"cOmpare", "Compare the contents of two buffers", 20},
    {"System", "Execute an operating system command", 21},
    {"Print", "Print part of the buffer", 40},
    {"eXit", "Return to editing", 0},
    // 9 Record (pull-down)
    {"Store macro", "Store keystrokes in a macro", 130},
    {"Write", "Save macros to a disk file", 29},
    {"Read", "Read macros back from a disk file", 30},
    {"Log", "Log all key depressions to a file", 35},
    // 10 Play (pull-down)
    {"Replay macro", " Replay keyboard macro", 141},
    {"Write", "Save macros to a disk file", 29},
    {"Read", "Read macros back from a disk file", 30},
    {"Log", "Repeat key depressions from a log file", 36},
    {"Number", "Repeat macro many times", 31},
    // 11 Text (pull-down)
    {"Lmarg", "Set left margin", 32},
    {"Rmarg", "Set right margin", 33},
    {"Tabs", "Set tab stops", 34},
    {"Format", "Re-format part of the buffer", 41},
    {"Update", "Update screen (in case of bugs)", 62},
    {"Spaces", "Convert tabs to spaces in part of buffer", 42},
    {"tAbs", "Convert spaces to tabs in part of buffer", 43},
    {"eXit", "Return to editing", 0},
    // 12 Block-and-file menu (Ctrl K) (bar)
    {"Save", "Save file to disk & resume editing", 1},
    {"eDit", "Save file and edit new file", 2},
    {"Quit", "Abandon any changes to this file", 3},
    {"Block", "Mark the start of a block", 84},
    {"blocK", "Mark the end of a block", 85},
    {"Copy", "Copy marked block to cursor position", 92},
    {"Y(delete)", "Delete marked block", 120},
    {"moVe", "Move marked block to cursor position", 91},
    {"Hide", "Show/hide block", 90},
    {"Write", "Write part of the current buffer to disk", 5},
    {"Read", "Insert contents of a disk file at cursor", 4},
    {"eXit", "Save file and exit", 7},
    {"1", "Place mark number 1 at the cursor position", 64},
    {"2", "Place mark number 2 at the cursor position", 65},
    {"3", "Place mark number 3 at the cursor position", 66},
    {"4", "Place mark number 4 at the cursor position", 67},
    {"5", "Place mark number 5 at the cursor position", 68},
    {"6", "Place mark number 6 at the cursor position", 69},
    {"7", "Place mark number 7 at the cursor position", 70},
    {"8", "Place mark number 8 at the cursor position", 71},
    {"9", "Place mark number 9 at the cursor position", 72},
    // 13 Quick-movement menu (Ctrl Q) (bar)
    {"S(left)", "Move cursor to left of screen", 108},
    {"D(right)", "Move cursor to end of line", 111},
    {"E(up)", "Move cursor to top of screen", 99},
    {"X(down)", "Move cursor to bottom of screen", 103},
    {"R(top)", "Move cursor to begining of file", 101},
    {"C(bottom)", "Move cursor to end of file", 105},
    {"Block", "Move to the start of the block", 88},
    {"blocK", "Move to the end of the block", 89},
    {"Y(delete)", "Delete to the end of the line", 118},
    {"Find", "Search for a string", 27},
    {"Amend", "Search & replace", 28},
    {"1", "Move to mark number 1", 74},
    {"2", "Move to mark number 2", 75},
    {"3", "Move to mark number 3", 76},
    {"4", "Move to mark number 4", 77},
    {"5", "Move to mark number 5", 78},
    {"6", "Move to mark number 6", 79},
    {"7", "Move to mark number 7", 80},
    {"8", "Move to mark number 8", 81},
    {"9", "Move to mark number 9", 82},
    // 14 Buffer choice (bar)
    {"1", "Buffer number 1", 0},
    {"2", "Buffer number 2", 0},
    {"3", "Buffer number 3", 0},
    {"4", "Buffer number 4", 0},
    {"5", "Buffer number 5", 0},
    // 15 Macro replay choice (bar)
    {"1", "Replay macro 1", 143},
    {"2", "Replay macro 2", 144},
    {"3", "Replay macro 3", 145},
    {"4", "Replay macro 4", 146},
    {"5", "Replay macro 5", 147},
    {"6", "Replay macro 6", 148},
    {"7", "Replay macro 7", 149},
    {"8", "Replay macro 8", 150},
    {"9", "Replay macro 9", 151},
    {"0", "Replay macro 10", 142},
};

// Items of each menu in the table; entry 0 (no menu) is empty. Menu 16, the
// pop-up form of the part-of-buffer list, shows menu 6's items.
constexpr std::array<std::uint8_t, kMenus + 1> kMenuSizes = {0, 15, 7, 12, 12, 11, 9, 8, 7, 4, 5, 8, 21, 20, 5, 10, 0};

// The menu whose rows menu m shows.
constexpr int rows_of(int m) { return m == MENU_PART_POPUP ? MENU_DELETE_PART : m; }

constexpr std::size_t kItemCount = sizeof kItems / sizeof kItems[0];

// Index in kItems of each menu's first item, and one past the last menu.
constexpr std::array<std::size_t, kMenus + 2> kMenuStart = [] {
  std::array<std::size_t, kMenus + 2> start{};
  for (int m = 1; m <= kMenus; ++m) start[m + 1] = start[m] + kMenuSizes[m];
  start[0] = 0;
  return start;
}();
static_assert(kMenuStart[kMenus + 1] == kItemCount, "the menu sizes cover the table");

// Every choice menu's items are choices, and every menu a menu item opens exists.
constexpr bool codes_valid() {
  for (std::size_t j = 0; j < kItemCount; ++j) {
    if (kItems[j].code < -kMenus || kItems[j].code >= kCommandCount) return false;
  }
  for (int m : {MENU_DELETE_PART, MENU_BUFFER_CHOICE}) {
    for (std::size_t j = kMenuStart[m]; j < kMenuStart[m + 1]; ++j) {
      if (kItems[j].code != 0) return false;
    }
  }
  return true;
}
static_assert(codes_valid());

// A one-letter string for each character code: a shortened item's name.
constexpr std::array<std::array<char, 2>, 256> kSingleLetters = [] {
  std::array<std::array<char, 2>, 256> letters{};
  for (int c = 0; c < 256; ++c) letters[static_cast<std::size_t>(c)] = {static_cast<char>(c), '\0'};
  return letters;
}();

std::array<bool, kItemCount> shortened{};  // the item shows as its hot letter alone

bool is_menu(int m) { return m >= 1 && m <= kMenus; }

}  // namespace

std::span<const MenuItem> menu_items(int m) {
  if (!is_menu(m)) return {};
  m = rows_of(m);
  return {kItems + kMenuStart[m], kMenuSizes[m]};
}

char hot_letter_of(const char* name) {
  for (const char* p = name; *p != '\0'; ++p) {
    if (*p >= 'A' && *p <= 'Z') return *p;
  }
  const char first = name[0];
  return ascii_upper(first);
}

int item_with_hot_letter(int m, int count, int c) {
  const int letter = ascii_upper(c);
  for (int k = 0; k < count; ++k) {
    if (static_cast<unsigned char>(hot_letter_of(item_name(m, k))) == letter) return k;
  }
  return -1;
}

const char* item_name(int m, int k) {
  if (!is_menu(m)) return "";
  m = rows_of(m);
  if (k < 0 || k >= kMenuSizes[m]) return "";
  const std::size_t j = kMenuStart[m] + static_cast<std::size_t>(k);
  if (!shortened[j]) return kItems[j].name;
  return kSingleLetters[static_cast<unsigned char>(hot_letter_of(kItems[j].name))].data();
}

void shorten_item(int m, int k) {
  if (!is_menu(m)) return;
  m = rows_of(m);
  if (k < 0 || k >= kMenuSizes[m]) return;
  shortened[kMenuStart[m] + static_cast<std::size_t>(k)] = true;
}

}  // namespace nib
