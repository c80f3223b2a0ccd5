// The menu table: the items of menus 1 to 16, one after another in menu
// order, and the names the bar builder shortened.
#include "nib/menus/menu_items.h"

#include <array>
#include <cstddef>

#include "nib/base/command_codes.h"
#include "nib/menus/menu.h"
#include "nib/menus/menu_run.h"
#include "nib/platform/ascii.h"

namespace nib {
namespace {

// Every menu's items, menu 1 first.
constexpr MenuItem kItems[] = {
    // 1 Menu bar (bar)
    {"File", "Edit Save Abort Read Write Configure eXit", -MENU_FILE},
    {"Move", "Left Top Start Right Bottom End Number Tag Block blocK [", -MENU_MOVE},
    {"Edit", "Insert Overtype Rest Lower Upper Graphic Setseq seQ Comment + - Auto", -MENU_EDIT},
    {"Block", "Block blocK Delete Move Copy Save Restore Tag Hilite Yank", -MENU_BLOCK},
    {"Delete", "Delete part of the current buffer", CMD_DELETE_PART},
    {"Search", "Find Case Next Last Again Replace Global", -MENU_SEARCH},
    {"Compile", "cOmpile dEbug Compare Dos Print", -MENU_COMPILE},
    {"Record", "Set up keyboard and file macros", -MENU_RECORD},
    {"Play", "Recall keyboard and file macros", -MENU_PLAY},
    {"Text", "Lmarg Rmarg Tabs Format Update", -MENU_TEXT},
    {"1", "Edit buffer number 1", CMD_BUFFER_1},
    {"2", "Edit buffer number 2", CMD_BUFFER_2},
    {"3", "Edit buffer number 3", CMD_BUFFER_3},
    {"4", "Edit buffer number 4", CMD_BUFFER_4},
    {"5", "Edit buffer number 5", CMD_BUFFER_5},
    // 2 File (pull-down)
    {"Edit", "Save file and edit new file", CMD_EDIT_FILE},
    {"Save", "Save file to disk & resume editing", CMD_SAVE},
    {"Abort", "Abort any changes to this file", CMD_ABORT},
    {"Read", "Insert contents of a disk file at cursor", CMD_READ_FILE},
    {"Write", "Write part of the current buffer to disk", CMD_WRITE_PART},
    {"Configure", "Change settings for keybindings, colors etc.", CMD_CONFIGURE},
    {"eXit", "Exit program", CMD_EXIT},
    // 3 Move (pull-down)
    {"Left", "Move cursor to left of screen", CMD_LINE_START},
    {"toP", "Move cursor to top of screen", CMD_WINDOW_TOP},
    {"Start", "Move cursor to begining of file", CMD_TEXT_START},
    {"Right", "Move cursor to end of line", CMD_LINE_END},
    {"bottoM", "Move cursor to bottom of screen", CMD_WINDOW_BOTTOM},
    {"End", "Move cursor to end of file", CMD_TEXT_END},
    {"Number", "Move cursor to a particular line number", CMD_GOTO_LINE},
    {"Tag", "Exchange the TAG and the cursor", CMD_TAG_SWAP},
    {"Block", "Move to the start of the block", CMD_GOTO_BLOCK_START},
    {"blocK", "Move to the end of the block", CMD_GOTO_BLOCK_END},
    {"[", "Move to the corresponding bracket - (,[ or {", CMD_MATCH_BRACKET},
    {"to mArk", "Move to mark", CMD_MARK_GOTO},
    // 4 Edit (pull-down)
    {"Insert", "Enter Insert mode", CMD_INSERT_MODE},
    {"Overtype", "Enter Overtype mode", CMD_OVERTYPE_MODE},
    {"Restore", "Restore last deletion at cursor position", CMD_RESTORE},
    {"Lower", "Convert part of the buffer to lower case", CMD_LOWER},
    {"Upper", "Convert part of the buffer to upper case", CMD_UPPER},
    {"Graphic", "Insert Ascii graphic char at cursor position", CMD_GRAPHIC},
    {"Setseq", "Set initial value of sequence number", CMD_SEQ_SET},
    {"seQ", "Insert sequence number in text, and increment it", CMD_SEQ_INSERT},
    {"Comment", "Right-justify the comment on this line", CMD_COMMENT},
    {"+", "Move part of the buffer right 1 tab stop", CMD_INDENT},
    {"-", "Move part of the buffer left 1 tab stop", CMD_OUTDENT},
    {"Auto", "Toggle auto-indent mode", CMD_AUTO_INDENT},
    // 5 Block (pull-down)
    {"Block", "Mark the start of a block", CMD_BLOCK_START},
    {"blocK", "Mark the end of a block", CMD_BLOCK_END},
    {"Delete", "Delete marked block", CMD_BLOCK_DELETE},
    {"Move", "Move marked block to cursor position", CMD_BLOCK_MOVE},
    {"Copy", "Copy marked block to cursor position", CMD_BLOCK_COPY},
    {"Save", "Move text between cursor & TAG to block buffer", CMD_BLOCK_SAVE},
    {"Restore", "Copy block buffer to cursor position", CMD_BLOCK_RESTORE},
    {"Tag", "Place the TAG at the current cursor position", CMD_TAG_PLACE},
    {"Hilite", "Show/hide the current block", CMD_HILITE},
    {"Yank", "Copy part of the text to the block holding buffer", CMD_YANK},
    {"Place mark", "Place mark at the cursor position", CMD_MARK_PLACE},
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
    {"Find", "Search for string", CMD_FIND},
    {"Case", "Search for a string ignoring case", CMD_FIND_CASE},
    {"Next", "Search for last pattern again", CMD_SEARCH_NEXT},
    {"Last", "Search for last pattern again", CMD_SEARCH_LAST},
    {"Again", "Search for last pattern again", CMD_SEARCH_AGAIN},
    {"Replace", "Replace found string with another", CMD_REPLACE},
    {"Global", "Replace all found strings", CMD_REPLACE_GLOBAL},
    {"eXit", "Return to editing", 0},
    // 8 Compile (pull-down)
    {"Compile", "Compile the program in this buffer", CMD_COMPILE},
    {"Debug", "Debug the program in this buffer", CMD_DEBUG},
    {"Make", "Call MAKE with a specified makefile", CMD_MAKE},
    {"cOmpare", "Compare the contents of two buffers", CMD_COMPARE},
    {"System", "Execute an operating system command", CMD_SYSTEM},
    {"Print", "Print part of the buffer", CMD_PRINT},
    {"eXit", "Return to editing", 0},
    // 9 Record (pull-down)
    {"Store macro", "Store keystrokes in a macro", CMD_MACRO_STORE},
    {"Write", "Save macros to a disk file", CMD_MACRO_WRITE},
    {"Read", "Read macros back from a disk file", CMD_MACRO_READ},
    {"Log", "Log all key depressions to a file", CMD_LOG_RECORD},
    // 10 Play (pull-down)
    {"Replay macro", " Replay keyboard macro", CMD_MACRO_PLAY},
    {"Write", "Save macros to a disk file", CMD_MACRO_WRITE},
    {"Read", "Read macros back from a disk file", CMD_MACRO_READ},
    {"Log", "Repeat key depressions from a log file", CMD_LOG_REPLAY},
    {"Number", "Repeat macro many times", CMD_MACRO_REPEAT},
    // 11 Text (pull-down)
    {"Lmarg", "Set left margin", CMD_LEFT_MARGIN},
    {"Rmarg", "Set right margin", CMD_RIGHT_MARGIN},
    {"Tabs", "Set tab stops", CMD_TAB_WIDTH},
    {"Format", "Re-format part of the buffer", CMD_FORMAT},
    {"Update", "Update screen (in case of bugs)", CMD_UPDATE},
    {"Spaces", "Convert tabs to spaces in part of buffer", CMD_TABS_TO_SPACES},
    {"tAbs", "Convert spaces to tabs in part of buffer", CMD_SPACES_TO_TABS},
    {"eXit", "Return to editing", 0},
    // 12 Block-and-file menu (Ctrl K) (bar)
    {"Save", "Save file to disk & resume editing", CMD_SAVE},
    {"eDit", "Save file and edit new file", CMD_EDIT_FILE},
    {"Quit", "Abandon any changes to this file", CMD_ABORT},
    {"Block", "Mark the start of a block", CMD_BLOCK_START},
    {"blocK", "Mark the end of a block", CMD_BLOCK_END},
    {"Copy", "Copy marked block to cursor position", CMD_BLOCK_COPY},
    {"Y(delete)", "Delete marked block", CMD_BLOCK_DELETE},
    {"moVe", "Move marked block to cursor position", CMD_BLOCK_MOVE},
    {"Hide", "Show/hide block", CMD_HILITE},
    {"Write", "Write part of the current buffer to disk", CMD_WRITE_PART},
    {"Read", "Insert contents of a disk file at cursor", CMD_READ_FILE},
    {"eXit", "Save file and exit", CMD_SAVE_EXIT},
    {"1", "Place mark number 1 at the cursor position", CMD_MARK_PLACE_1},
    {"2", "Place mark number 2 at the cursor position", CMD_MARK_PLACE_2},
    {"3", "Place mark number 3 at the cursor position", CMD_MARK_PLACE_3},
    {"4", "Place mark number 4 at the cursor position", CMD_MARK_PLACE_4},
    {"5", "Place mark number 5 at the cursor position", CMD_MARK_PLACE_5},
    {"6", "Place mark number 6 at the cursor position", CMD_MARK_PLACE_6},
    {"7", "Place mark number 7 at the cursor position", CMD_MARK_PLACE_7},
    {"8", "Place mark number 8 at the cursor position", CMD_MARK_PLACE_8},
    {"9", "Place mark number 9 at the cursor position", CMD_MARK_PLACE_9},
    // 13 Quick-movement menu (Ctrl Q) (bar)
    {"S(left)", "Move cursor to left of screen", CMD_LINE_START},
    {"D(right)", "Move cursor to end of line", CMD_LINE_END},
    {"E(up)", "Move cursor to top of screen", CMD_WINDOW_TOP},
    {"X(down)", "Move cursor to bottom of screen", CMD_WINDOW_BOTTOM},
    {"R(top)", "Move cursor to begining of file", CMD_TEXT_START},
    {"C(bottom)", "Move cursor to end of file", CMD_TEXT_END},
    {"Block", "Move to the start of the block", CMD_GOTO_BLOCK_START},
    {"blocK", "Move to the end of the block", CMD_GOTO_BLOCK_END},
    {"Y(delete)", "Delete to the end of the line", CMD_DELETE_EOL},
    {"Find", "Search for a string", CMD_SEARCH_ASK},
    {"Amend", "Search & replace", CMD_REPLACE_ASK},
    {"1", "Move to mark number 1", CMD_MARK_GOTO_1},
    {"2", "Move to mark number 2", CMD_MARK_GOTO_2},
    {"3", "Move to mark number 3", CMD_MARK_GOTO_3},
    {"4", "Move to mark number 4", CMD_MARK_GOTO_4},
    {"5", "Move to mark number 5", CMD_MARK_GOTO_5},
    {"6", "Move to mark number 6", CMD_MARK_GOTO_6},
    {"7", "Move to mark number 7", CMD_MARK_GOTO_7},
    {"8", "Move to mark number 8", CMD_MARK_GOTO_8},
    {"9", "Move to mark number 9", CMD_MARK_GOTO_9},
    // 14 Buffer choice (bar)
    {"1", "Buffer number 1", 0},
    {"2", "Buffer number 2", 0},
    {"3", "Buffer number 3", 0},
    {"4", "Buffer number 4", 0},
    {"5", "Buffer number 5", 0},
    // 15 Macro replay choice (bar)
    {"1", "Replay macro 1", CMD_MACRO_PLAY_1},
    {"2", "Replay macro 2", CMD_MACRO_PLAY_2},
    {"3", "Replay macro 3", CMD_MACRO_PLAY_3},
    {"4", "Replay macro 4", CMD_MACRO_PLAY_4},
    {"5", "Replay macro 5", CMD_MACRO_PLAY_5},
    {"6", "Replay macro 6", CMD_MACRO_PLAY_6},
    {"7", "Replay macro 7", CMD_MACRO_PLAY_7},
    {"8", "Replay macro 8", CMD_MACRO_PLAY_8},
    {"9", "Replay macro 9", CMD_MACRO_PLAY_9},
    {"0", "Replay macro 10", CMD_MACRO_PLAY_10},
};

// Items of each menu in the table; entry 0 (no menu) is empty. Menu 16, the
// pop-up form of the part-of-buffer list, shows menu 6's items.
constexpr std::array<std::uint8_t, kMenus + 1> kMenuSizes = {0, 15, 7, 12, 12, 11, 9, 8, 7, 4, 5, 8, 21, 20, 5, 10, 0};

// The menu whose rows menu m shows.
constexpr int rows_of(int m) { return m == MENU_PART_POPUP ? MENU_DELETE_PART : m; }

// Counted from the table itself, so that the sizes typed by hand in kMenuSizes can be checked
// against it.
constexpr std::size_t kItemCount = sizeof kItems / sizeof kItems[0];

// Index in kItems of each menu's first item, and one past the last menu.
constexpr std::array<std::size_t, kMenus + 2> kMenuStart = [] {
  // Two entries more than there are menus: one for the unused number 0 and one for the end of menu
  // 16, so that kMenuStart[m + 1] can be read for every menu.
  std::array<std::size_t, kMenus + 2> start{};
  // A running sum: menu 1 starts at 0, menu 2 at 15, menu 3 at 15 + 7 = 22, and so on up to 154.
  // Menu 16 has size 0, so its start and its end are both 154.
  for (int m = 1; m <= kMenus; ++m) start[m + 1] = start[m] + kMenuSizes[m];
  start[0] = 0;
  return start;
}();
// An item added to or taken from the table without its menu's size being changed would shift the
// items of every later menu, and stops the build here. Only the total is compared, so an item
// moved from one menu to another needs both sizes changed by hand.
static_assert(kMenuStart[kMenus + 1] == kItemCount, "the menu sizes cover the table");

// Every choice menu's items are choices, and every menu a menu item opens exists.
constexpr bool codes_valid() {
  // A code's sign decides what choosing the item does: above 0 it is a command to run, below 0 the
  // negated number of a menu to open, and 0 answers the item's position + 1. The range allowed is
  // therefore -16 up to kCommandCount - 1.
  for (std::size_t j = 0; j < kItemCount; ++j) {
    if (kItems[j].code < -kMenus || kItems[j].code >= kCommandCount) return false;
  }
  // The result of these two menus is read as a position, so an item that ran a command would hand
  // back that command's result in its place. Menu 16 needs no check of its own, as it shows menu
  // 6's items. Other menus may hold single items with code 0, such as "eXit" in Search, which
  // closes its box by answering 8.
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
  // item_name hands out plain pointers, so a shortened name needs storage that outlives the call.
  // With one constant string ready for each character code, nothing is allocated and two shortened
  // names never share a buffer.
  std::array<std::array<char, 2>, 256> letters{};
  for (int c = 0; c < 256; ++c) letters[static_cast<std::size_t>(c)] = {static_cast<char>(c), '\0'};
  return letters;
}();

// The flags are indexed by an item's place in the whole table, not by menu and position, so there
// must be at least as many slots as items.
static_assert(kItemCount <= kMenuItemSlots, "menus_state.shortened covers every item");

// Guards the functions below before they index kMenuStart or kMenuSizes with a number from the
// caller. It refuses 0, which has an entry in both arrays but is no menu.
bool is_menu(int m) { return m >= 1 && m <= kMenus; }

}  // namespace

// A view of the constant table, valid for the whole run, or an empty one for a number that is no
// menu. The names in it are the full ones; code that draws an item or matches its letter goes
// through item_name, which knows about shortening.
std::span<const MenuItem> menu_items(int m) {
  if (!is_menu(m)) return {};
  // Has to come before the lookups: menu 16's own size is 0, so without this step the pop-up would
  // be empty. With it, menu 16 gives the nine items that start at index 57.
  m = rows_of(m);
  return {kItems + kMenuStart[m], kMenuSizes[m]};
}

// The first capital from A to Z wherever it stands, so the spelling of a name in the table picks
// its key: "eXit" answers to X, "to mArk" to A, "S(left)" to S. A name without a capital, such as
// "[" or "1", answers to its first character. Changing the capitals of a name changes its key.
char hot_letter_of(const char* name) {
  for (const char* p = name; *p != '\0'; ++p) {
    if (*p >= 'A' && *p <= 'Z') return *p;
  }
  const char first = name[0];
  return ascii_upper(first);
}

// Finds the item a typed character chooses, in either case, as both sides are compared in upper
// case. Returns -1 when none matches, on which the bar and the box beep. If two items of a menu
// shared a letter, the earlier would win and the later could be reached only by moving the
// highlight, so new names need a letter still free.
int item_with_hot_letter(int m, int count, int c) {
  const int letter = ascii_upper(c);
  // The caller gives the number of items it shows, which can be less than the menu has when a box
  // is cut to fit the screen; an item that isn't shown can't be chosen by its letter.
  for (int k = 0; k < count; ++k) {
    // Shortening doesn't change the outcome, since a shortened name is the hot letter itself. The
    // cast keeps a character above 127 from turning negative where char is signed, so that it can
    // equal the key's code.
    if (static_cast<unsigned char>(hot_letter_of(item_name(m, k))) == letter) return k;
  }
  return -1;
}

// The name to draw: the full one, or the hot letter alone once shorten_item has marked the item. A
// wrong menu or position gives "" and not null, so callers can walk or print the result without a
// test.
const char* item_name(int m, int k) {
  if (!is_menu(m)) return "";
  m = rows_of(m);
  if (k < 0 || k >= kMenuSizes[m]) return "";
  // Position in the whole table: item 3 of menu 13 is 119 + 3 = 122, "X(down)", which reads "X"
  // when shortened.
  const std::size_t j = kMenuStart[m] + static_cast<std::size_t>(k);
  if (!menus_state.shortened[j]) return kItems[j].name;
  // The letter is taken from the full name in the table, and cast to unsigned so that it can't
  // become a negative index.
  return kSingleLetters[static_cast<unsigned char>(hot_letter_of(kItems[j].name))].data();
}

// Marks an item so that item_name gives its hot letter from now on. build_bar calls this when a
// name reaches its column limit, having already read the name and its letter; the next build of
// that bar then starts from the short form. Marking an item twice changes nothing, and a wrong
// menu or position is ignored.
void shorten_item(int m, int k) {
  if (!is_menu(m)) return;
  // The mark belongs to the table row, so menus 6 and 16, which share their rows, also share their
  // shortened names.
  m = rows_of(m);
  if (k < 0 || k >= kMenuSizes[m]) return;
  menus_state.shortened[kMenuStart[m] + static_cast<std::size_t>(k)] = true;
}

}  // namespace nib
