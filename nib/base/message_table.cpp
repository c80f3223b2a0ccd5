// The message table: every text the editor shows, as data.
#include "nib/base/message_table.h"

#include <array>

namespace nib {
namespace {

// Pairs a text with the id it belongs to. The lookup uses only the position in the array, so the
// id is there for the compile-time checks below and costs nothing in a search.
struct MessageEntry {
  MessageId id;      // the entry's own number, checked against its place
  // Points at a string literal, which lives as long as the program, so callers may keep the
  // pointer.
  const char* text;  // what the editor shows
};

// Order matters here, because message_text indexes by id without searching. The array size is
// fixed at kMessageCount: one row too many does not compile, and a missing row leaves the last
// entry with id 0 and a null text, which entries_in_order rejects. Blanks at the ends of texts
// belong to them, as in "Loading file ", where a name can follow directly.
constexpr std::array<MessageEntry, kMessageCount> kMessages = {{
    {MSG_EMPTY, ""},
    {MSG_FILE_TO_EDIT, "File to edit"},
    {MSG_FILE_FOR_BUFFER, "File name for this buffer"},
    {MSG_FILE_TO_WRITE, "File to write"},
    {MSG_FILE_TO_READ, "File to read"},
    {MSG_LOG_FILE, "Log file"},
    {MSG_LOADING, "Loading file "},
    {MSG_MACRO_FILE, "File for macros"},
    {MSG_BAD_MACRO_FILE, "Not a valid macro file"},
    {MSG_OVERWRITE, "File exists - y to overwrite"},
    {MSG_CANNOT_CREATE, "Cannot create output file"},
    {MSG_CANNOT_FIND, "Cannot find file"},
    {MSG_WRITE_ERROR, "Write error - disk may be full"},
    {MSG_TOO_MANY_FILES, "Trying to edit too many files"},
    {MSG_NO_HELP_FILE, "Cannot find help file"},
    {MSG_BAD_HELP_FILE, "Invalid help file"},
    {MSG_PART_READ, "Out of memory - only part of file read"},
    {MSG_PART_LINE_LOST, "Out of memory - part of line lost"},
    {MSG_NO_ROOM, "No more room for text buffer"},
    {MSG_CONFIRM_ABANDON, "Buffer changed - y to confirm"},
    {MSG_SAVE_OR_ABANDON, "Buffer changed - y to save (q to abandon changes)"},
    {MSG_BLOCK_REVERSED, "Block end before start"},
    {MSG_BLOCK_TOO_BIG, "Block too big"},
    {MSG_LINE_COUNT, "Number of lines"},
    {MSG_LINE_NUMBER, "Line number"},
    {MSG_COMPARE_ITSELF, "Cannot compare buffer with itself"},
    {MSG_DOS_COMMAND, "DOS Command"},
    {MSG_COMMAND_LOAD_ERROR, "COMMAND LOAD ERROR"},
    {MSG_SEQUENCE_NUMBER, "Set sequence number to"},
    {MSG_SEARCH_FOR, "String to search for"},
    {MSG_CHANGE_TO, "Change to"},
    {MSG_CHANGE_GLOBALLY, "Change globally to"},
    {MSG_NOT_FOUND, "String not found"},
    {MSG_REPLACE_ALL, "Continue replacement without asking (y/n)"},
    {MSG_REPLACE_THIS, "Replace (y/n)"},
    {MSG_SEARCHING, "Searching for "},
    {MSG_LEFT_MARGIN, "Left margin"},
    {MSG_RIGHT_MARGIN, "Right margin"},
    {MSG_TAB_WIDTH, "Tab width"},
    {MSG_BREAK, "Command interrupted"},
    {MSG_CHARACTER_CODE, "ASCII character to insert"},
    {MSG_NOT_IMPLEMENTED, "Command not implemented"},
    {MSG_NO_PRINTER, "Cannot open printer file"},
    {MSG_EMPTY_MARKER, " ----EMPTY---- "},
    {MSG_INSERT, "INSERT"},
    {MSG_OVERTYPE, "OVERTYPE"},
    {MSG_NO_FILE, "no file"},
    {MSG_PLAYBACK, "P"},
    {MSG_NEW_FILE, "NEW FILE "},
    {MSG_PRESS_ESC, " : Press Esc "},
    {MSG_PRESS_ANY_KEY, " : Press any key "},
    {MSG_UNKNOWN_SWITCH, "Unknown switch : "},
    {MSG_NOT_SOURCE, "Compile/Debug error: not a source file"},
    {MSG_COMPILER_FLAGS, "Compiler flags"},
    {MSG_EXECUTE_FAILURE, "Execute failure"},
    {MSG_PROGRAM_ERROR, "Program returned with error"},
    {MSG_COMPILED, "Compilation successful"},
    {MSG_MULTIPLE_C, "Cant use -c with multiple files"},
    {MSG_OUTPUT_TWICE, "Output file already specified"},
    {MSG_MODEL_TWICE, "Memory model already specified"},
    {MSG_QCC1, "QCC1"},
    {MSG_QCC1B, "QCC1B"},
    {MSG_QCC2, "QCC2"},
    {MSG_QCC2B, "QCC2B"},
    {MSG_QCG, "QCG"},
    {MSG_QLINK, "QLINK"},
    {MSG_LINK, "LINK"},
    {MSG_EXE2BIN, "EXE2BIN"},
    {MSG_MASM, "MASM"},
    {MSG_SEARCH_OPTIONS, "Search options (B/U/number)"},
    {MSG_REPLACE_OPTIONS, "Replace options (B/U/N/G/number)"},
    {MSG_PROGRAM_PARAMETERS, "Program parameters (or Esc)"},
    {MSG_MAKE, "MAKE"},
    {MSG_NO_MARGINS, "Cannot format - margins not set"},
    {MSG_WORD_WARNING, "Warning:"},
    {MSG_WORD_SYNTAX, "Syntax"},
    {MSG_WORD_LEXICAL, "Lexical"},
    {MSG_WORD_PREPROCESSOR, "Preprocessor"},
    {MSG_WORD_ERROR, "error:"},
    {MSG_WORD_LINE, "line"},
    {MSG_STOP_COMPILE, "Esc to stop compile, any other key to continue"},
    {MSG_AUTOINDENT, "AUTOINDENT"},
    {MSG_REPEAT_COUNT, "How many times to repeat macro"},
    {MSG_PICK_FILE, "Select file to edit, or press Escape to re-enter file name"},
    {MSG_WORD_HAD, "Had"},
    {MSG_QCCPP1, "QCCPP1"},
    {MSG_DEVICE_ERROR, "Hardware error on device"},
    {MSG_QCCDBX, "QCCDBX"},
    {MSG_QCCMAP, "QCCMAP"},
    {MSG_QDBX, "QDBX"},
    {MSG_FINDING_DEBUG, "Please Wait: finding debug information"},
    {MSG_NO_LAUNCHER, "NIB.COM not used: Cannot run external utilities"},
    {MSG_DEBUGGER_FLAGS, "Debugger flags"},
    {MSG_MARK_NUMBER, "Mark number"},
    {MSG_MACRO_NUMBER, "Macro number"},
    {MSG_MAKEFILE, "Makefile to use"},
    {MSG_QCONFIG, "QCONFIG"},
    {MSG_WORD_IT, "It"},
}};

// Walks the whole table during compilation, so a misplaced row stops the build instead of showing
// the user the wrong message.
constexpr bool entries_in_order() {
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    // If the rows of MSG_INSERT (44) and MSG_OVERTYPE (45) were swapped, i = 44 would meet id 45
    // and the check would fail. The null test catches a row written with an id but no text, which
    // would otherwise reach callers as a null pointer.
    if (kMessages[i].id != static_cast<int>(i) || kMessages[i].text == nullptr) return false;
  }
  return true;
}
static_assert(entries_in_order(), "message i must be entry i of the table");
// Ties the count to the last id: 97 == 98 - 1. Adding a message at the end means raising
// kMessageCount, adding its row and naming the new last id here.
static_assert(kMessages.back().id == MSG_WORD_IT && MSG_WORD_IT == kMessageCount - 1);

}  // namespace

// Constant-time lookup that never returns null, so the result can go straight into a std::string.
// The text is shared and read-only; callers must not free it.
const char* message_text(int id) {
  // Takes any int, so the range is tested before the cast: -1 would otherwise become a huge index.
  // Both -1 and 98 give "", the same text as MSG_EMPTY.
  if (id < 0 || id >= kMessageCount) return "";
  return kMessages[static_cast<std::size_t>(id)].text;
}

}  // namespace nib
