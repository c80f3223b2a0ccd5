// Command codes: every editing action is a numbered command. Keys carry
// them through the key map, menu items and keyboard macros store them, and
// the dispatcher (nib/core/dispatch.h) runs them. The numbers are fixed: they
// are stored in the key map and the macros of NIB.CFG.
//
// One list gives the constants and the help page of every code: the page of
// the help file that F1 shows while that command runs (or while a menu
// highlights it). Codes 22 and 61 are not assigned; neither is anything from
// 153 on (the input layer's 254 and 255 among them).
#pragma once

#include <array>
#include <cstdint>

namespace nib {

// X(code, constant, help page)   what the command does
#define NIB_COMMAND_LIST(X) \
  X(  0, CMD_NONE,               0) /* nothing                                                              */ \
  X(  1, CMD_SAVE,               1) /* save the buffer to its file and keep editing it                      */ \
  X(  2, CMD_EDIT_FILE,          1) /* ask "File to edit"; save and reset the buffer; load the named file   */ \
  X(  3, CMD_ABORT,              1) /* abandon the buffer (asking first when it is modified)                */ \
  X(  4, CMD_READ_FILE,          1) /* ask "File to read"; insert the file at the cursor                    */ \
  X(  5, CMD_WRITE_PART,         1) /* ask "File to write"; write a chosen part of the buffer               */ \
  X(  6, CMD_SAVE_ALL,           1) /* remember the files, save or abandon every other buffer; stay         */ \
  X(  7, CMD_SAVE_EXIT,          1) /* save the buffer, then exit                                           */ \
  X(  8, CMD_CONFIGURE,         25) /* have the launcher run QCONFIG, then exit                             */ \
  X(  9, CMD_EXIT,               1) /* exit                                                                 */ \
  X( 10, CMD_LOWER,              5) /* a chosen part to lower case                                          */ \
  X( 11, CMD_UPPER,              5) /* a chosen part to upper case                                          */ \
  X( 12, CMD_GRAPHIC,            5) /* ask a character code and type it                                     */ \
  X( 13, CMD_SEQ_INSERT,         5) /* insert the sequence number and add 1 to it                           */ \
  X( 14, CMD_SEQ_SET,            5) /* ask "Set sequence number to"                                         */ \
  X( 15, CMD_COMMENT,            5) /* right-justify the comment on this line                               */ \
  X( 16, CMD_AUTO_INDENT,        5) /* toggle auto-indent                                                   */ \
  X( 17, CMD_COMPILE,            4) /* compile the program in this buffer                                   */ \
  X( 18, CMD_DEBUG,             23) /* save or abandon the buffers, then leave for the debugger             */ \
  X( 19, CMD_MAKE,              26) /* ask "Makefile to use", have the launcher run MAKE, then exit         */ \
  X( 20, CMD_COMPARE,            2) /* compare another buffer with this one                                 */ \
  X( 21, CMD_SYSTEM,             7) /* ask "DOS Command" and run it                                         */ \
  X( 22, CMD_UNASSIGNED_22,     12) /* not assigned                                                         */ \
  X( 23, CMD_FIND,               9) /* search forward, case-sensitive                                       */ \
  X( 24, CMD_FIND_CASE,          9) /* search forward ignoring case                                         */ \
  X( 25, CMD_REPLACE,            9) /* replace the found string once                                        */ \
  X( 26, CMD_REPLACE_GLOBAL,     9) /* replace this and every further occurrence                            */ \
  X( 27, CMD_SEARCH_ASK,        14) /* search with options                                                  */ \
  X( 28, CMD_REPLACE_ASK,       14) /* search and replace with options                                      */ \
  X( 29, CMD_MACRO_WRITE,       10) /* write the macros to a file                                           */ \
  X( 30, CMD_MACRO_READ,        10) /* read the macros from a file                                          */ \
  X( 31, CMD_MACRO_REPEAT,      10) /* replay a macro a number of times                                     */ \
  X( 32, CMD_LEFT_MARGIN,       11) /* ask "Left margin"                                                    */ \
  X( 33, CMD_RIGHT_MARGIN,      11) /* ask "Right margin"                                                   */ \
  X( 34, CMD_TAB_WIDTH,         11) /* ask "Tab width"                                                      */ \
  X( 35, CMD_LOG_RECORD,        10) /* record every key to a log file                                       */ \
  X( 36, CMD_LOG_REPLAY,        10) /* replay the keys of a log file                                        */ \
  X( 37, CMD_GOTO_LINE,          3) /* ask "Line number"; go to that line                                   */ \
  X( 38, CMD_INDENT,             5) /* move a chosen part right one tab stop                                */ \
  X( 39, CMD_OUTDENT,            5) /* move a chosen part left one tab stop                                 */ \
  X( 40, CMD_PRINT,              7) /* print a chosen part                                                  */ \
  X( 41, CMD_FORMAT,            11) /* re-format a chosen part between the margins                          */ \
  X( 42, CMD_TABS_TO_SPACES,    11) /* tabs to spaces in a chosen part                                      */ \
  X( 43, CMD_SPACES_TO_TABS,    11) /* spaces to tabs in a chosen part                                      */ \
  X( 44, CMD_YANK,               6) /* copy a chosen part into the block buffer                             */ \
  X( 45, CMD_TAB,                0) /* the tab key                                                          */ \
  X( 46, CMD_NEWLINE,            0) /* the Enter key                                                        */ \
  X( 47, CMD_NEWLINE_ALT,        0) /* the Enter key                                                        */ \
  X( 48, CMD_MENU_BAR,           0) /* open menu 1, the menu bar                                            */ \
  X( 49, CMD_MENU_QUICK,         0) /* open menu 13, quick movement                                         */ \
  X( 50, CMD_MENU_BLOCKFILE,     0) /* open menu 12, block and file                                         */ \
  X( 51, CMD_MENU_FILE,          1) /* open menu 2, File                                                    */ \
  X( 52, CMD_MENU_MOVE,          3) /* open menu 3, Move                                                    */ \
  X( 53, CMD_MENU_EDIT,          5) /* open menu 4, Edit                                                    */ \
  X( 54, CMD_MENU_BLOCK,         6) /* open menu 5, Block                                                   */ \
  X( 55, CMD_DELETE_PART,        8) /* delete a chosen part into the deletion buffer                        */ \
  X( 56, CMD_MENU_SEARCH,        9) /* open menu 7, Search                                                  */ \
  X( 57, CMD_MENU_COMPILE,      12) /* open menu 8, Compile                                                 */ \
  X( 58, CMD_MENU_RECORD,       10) /* open menu 9, Record                                                  */ \
  X( 59, CMD_MENU_PLAY,         10) /* open menu 10, Play                                                   */ \
  X( 60, CMD_MENU_TEXT,         11) /* open menu 11, Text                                                   */ \
  X( 61, CMD_UNASSIGNED_61,     11) /* not assigned                                                         */ \
  X( 62, CMD_UPDATE,             6) /* redraw the reserved rows and the whole window at once                */ \
  X( 63, CMD_MARK_PLACE,         6) /* ask "Mark number", then place that mark                              */ \
  X( 64, CMD_MARK_PLACE_1,       6) /* place mark 1 at the cursor                                           */ \
  X( 65, CMD_MARK_PLACE_2,       6) /* place mark 2 at the cursor                                           */ \
  X( 66, CMD_MARK_PLACE_3,       6) /* place mark 3 at the cursor                                           */ \
  X( 67, CMD_MARK_PLACE_4,       6) /* place mark 4 at the cursor                                           */ \
  X( 68, CMD_MARK_PLACE_5,       6) /* place mark 5 at the cursor                                           */ \
  X( 69, CMD_MARK_PLACE_6,       6) /* place mark 6 at the cursor                                           */ \
  X( 70, CMD_MARK_PLACE_7,       6) /* place mark 7 at the cursor                                           */ \
  X( 71, CMD_MARK_PLACE_8,       6) /* place mark 8 at the cursor                                           */ \
  X( 72, CMD_MARK_PLACE_9,       3) /* place mark 9 at the cursor                                           */ \
  X( 73, CMD_MARK_GOTO,          3) /* ask "Mark number", then go to that mark                              */ \
  X( 74, CMD_MARK_GOTO_1,        3) /* go to mark 1                                                         */ \
  X( 75, CMD_MARK_GOTO_2,        3) /* go to mark 2                                                         */ \
  X( 76, CMD_MARK_GOTO_3,        3) /* go to mark 3                                                         */ \
  X( 77, CMD_MARK_GOTO_4,        3) /* go to mark 4                                                         */ \
  X( 78, CMD_MARK_GOTO_5,        3) /* go to mark 5                                                         */ \
  X( 79, CMD_MARK_GOTO_6,        3) /* go to mark 6                                                         */ \
  X( 80, CMD_MARK_GOTO_7,        3) /* go to mark 7                                                         */ \
  X( 81, CMD_MARK_GOTO_8,        3) /* go to mark 8                                                         */ \
  X( 82, CMD_MARK_GOTO_9,        3) /* go to mark 9                                                         */ \
  X( 83, CMD_MATCH_BRACKET,      6) /* move to the matching bracket                                         */ \
  X( 84, CMD_BLOCK_START,        6) /* block start at the cursor                                            */ \
  X( 85, CMD_BLOCK_END,          6) /* block end at the cursor                                              */ \
  X( 86, CMD_TAG_PLACE,          3) /* TAG at the cursor                                                    */ \
  X( 87, CMD_TAG_SWAP,           3) /* exchange TAG and cursor                                              */ \
  X( 88, CMD_GOTO_BLOCK_START,   3) /* go to the block start                                                */ \
  X( 89, CMD_GOTO_BLOCK_END,     6) /* go to the block end                                                  */ \
  X( 90, CMD_HILITE,             6) /* toggle block highlighting                                            */ \
  X( 91, CMD_BLOCK_MOVE,         6) /* move the block to the cursor                                         */ \
  X( 92, CMD_BLOCK_COPY,         6) /* copy the block to the cursor                                         */ \
  X( 93, CMD_BLOCK_SAVE,         6) /* move the text between cursor and TAG into the block buffer           */ \
  X( 94, CMD_BLOCK_RESTORE,      5) /* insert the block buffer at the cursor                                */ \
  X( 95, CMD_INSERT_MODE,        5) /* insert mode                                                          */ \
  X( 96, CMD_OVERTYPE_MODE,      5) /* overtype mode                                                        */ \
  X( 97, CMD_TOGGLE_MODE,        3) /* toggle insert and overtype                                           */ \
  X( 98, CMD_UP,                 3) /* cursor up                                                            */ \
  X( 99, CMD_WINDOW_TOP,         3) /* first character of the window's top line                             */ \
  X(100, CMD_PAGE_UP,            3) /* page up                                                              */ \
  X(101, CMD_TEXT_START,         3) /* start of the text                                                    */ \
  X(102, CMD_DOWN,               3) /* cursor down                                                          */ \
  X(103, CMD_WINDOW_BOTTOM,      3) /* down to the bottom row                                               */ \
  X(104, CMD_PAGE_DOWN,          3) /* page down                                                            */ \
  X(105, CMD_TEXT_END,           3) /* last character of the text                                           */ \
  X(106, CMD_LEFT,               3) /* cursor left                                                          */ \
  X(107, CMD_WORD_LEFT,          3) /* word left                                                            */ \
  X(108, CMD_LINE_START,         3) /* start of the line                                                    */ \
  X(109, CMD_RIGHT,              3) /* cursor right                                                         */ \
  X(110, CMD_WORD_RIGHT,         3) /* word right                                                           */ \
  X(111, CMD_LINE_END,           0) /* end of the line                                                      */ \
  X(112, CMD_OPEN_LINE,          0) /* insert a newline at the cursor; the cursor stays                     */ \
  X(113, CMD_SCROLL_BACK,        0) /* scroll one line, the text moves down                                 */ \
  X(114, CMD_SCROLL_FORWARD,     8) /* scroll one line, the text moves up                                   */ \
  X(115, CMD_DELETE_CHAR,        8) /* delete the character at the cursor                                   */ \
  X(116, CMD_BACKSPACE,          8) /* delete the character left of the cursor                              */ \
  X(117, CMD_DELETE_WORD,        8) /* delete a word                                                        */ \
  X(118, CMD_DELETE_EOL,         8) /* delete to the end of the line                                        */ \
  X(119, CMD_DELETE_LINE,        6) /* delete the line                                                      */ \
  X(120, CMD_BLOCK_DELETE,       9) /* delete the block into the block buffer                               */ \
  X(121, CMD_SEARCH_NEXT,        9) /* search forward for the pattern                                       */ \
  X(122, CMD_SEARCH_LAST,        9) /* search backward for the pattern                                      */ \
  X(123, CMD_SEARCH_AGAIN,       5) /* search again in the last direction                                   */ \
  X(124, CMD_RESTORE,            2) /* restore the last deletion at the cursor                              */ \
  X(125, CMD_BUFFER_1,           2) /* select buffer 1                                                      */ \
  X(126, CMD_BUFFER_2,           2) /* select buffer 2                                                      */ \
  X(127, CMD_BUFFER_3,           2) /* select buffer 3                                                      */ \
  X(128, CMD_BUFFER_4,           2) /* select buffer 4                                                      */ \
  X(129, CMD_BUFFER_5,          10) /* select buffer 5                                                      */ \
  X(130, CMD_MACRO_STORE,       10) /* ask "Macro number", then record into it                              */ \
  X(131, CMD_MACRO_STORE_10,    10) /* record into macro 10 (digit 0)                                       */ \
  X(132, CMD_MACRO_STORE_1,     10) /* record into macro 1                                                  */ \
  X(133, CMD_MACRO_STORE_2,     10) /* record into macro 2                                                  */ \
  X(134, CMD_MACRO_STORE_3,     10) /* record into macro 3                                                  */ \
  X(135, CMD_MACRO_STORE_4,     10) /* record into macro 4                                                  */ \
  X(136, CMD_MACRO_STORE_5,     10) /* record into macro 5                                                  */ \
  X(137, CMD_MACRO_STORE_6,     10) /* record into macro 6                                                  */ \
  X(138, CMD_MACRO_STORE_7,     10) /* record into macro 7                                                  */ \
  X(139, CMD_MACRO_STORE_8,     10) /* record into macro 8                                                  */ \
  X(140, CMD_MACRO_STORE_9,     10) /* record into macro 9                                                  */ \
  X(141, CMD_MACRO_PLAY,        10) /* ask "Macro number", then replay it                                   */ \
  X(142, CMD_MACRO_PLAY_10,     10) /* replay macro 10 (digit 0)                                            */ \
  X(143, CMD_MACRO_PLAY_1,      10) /* replay macro 1                                                       */ \
  X(144, CMD_MACRO_PLAY_2,      10) /* replay macro 2                                                       */ \
  X(145, CMD_MACRO_PLAY_3,      10) /* replay macro 3                                                       */ \
  X(146, CMD_MACRO_PLAY_4,      10) /* replay macro 4                                                       */ \
  X(147, CMD_MACRO_PLAY_5,      10) /* replay macro 5                                                       */ \
  X(148, CMD_MACRO_PLAY_6,      10) /* replay macro 6                                                       */ \
  X(149, CMD_MACRO_PLAY_7,      10) /* replay macro 7                                                       */ \
  X(150, CMD_MACRO_PLAY_8,      10) /* replay macro 8                                                       */ \
  X(151, CMD_MACRO_PLAY_9,       0) /* replay macro 9                                                       */ \
  X(152, CMD_HELP,               0) /* show the help page of the current help topic                         */

enum CommandCode : std::uint8_t {
#define NIB_COMMAND_ENUM(code, name, help) name = code,
  NIB_COMMAND_LIST(NIB_COMMAND_ENUM)
#undef NIB_COMMAND_ENUM
};

constexpr int kCommandCount = 153;   // codes 0 to 152
constexpr int kLastLowCommand = 61;  // 1-61 go to dispatch_low, the rest to dispatch_high

// The help page and the constant's name of one code.
struct CommandInfo {
  std::uint8_t code;       // the command code, equal to the entry's index
  std::uint8_t help_page;  // help file page while the command runs (0 is the first page)
  const char* name;        // "CMD_SAVE", ...
};

constexpr std::array<CommandInfo, kCommandCount> kCommandInfo = {{
#define NIB_COMMAND_INFO(code, name, help) {code, help, #name},
    NIB_COMMAND_LIST(NIB_COMMAND_INFO)
#undef NIB_COMMAND_INFO
}};

constexpr bool command_info_in_order() {
  for (int i = 0; i < kCommandCount; ++i) {
    if (kCommandInfo[static_cast<std::size_t>(i)].code != i) return false;
  }
  return true;
}
static_assert(command_info_in_order(), "entry i of the command list has code i");

// 1 for an assigned code (1-152 but 22 and 61); 0 for 0, 22, 61 and
// anything outside 1-152.
constexpr int command_assigned(int code) {
  return code >= 1 && code < kCommandCount && code != CMD_UNASSIGNED_22 && code != CMD_UNASSIGNED_61;
}

// The help page of `code`; 0 for a code outside 0-152.
constexpr int command_help_page(int code) {
  return code >= 0 && code < kCommandCount ? kCommandInfo[static_cast<std::size_t>(code)].help_page : 0;
}

// The constant's name of `code` ("CMD_SAVE"); "" outside 0-152.
constexpr const char* command_name(int code) {
  return code >= 0 && code < kCommandCount ? kCommandInfo[static_cast<std::size_t>(code)].name : "";
}

}  // namespace nib
