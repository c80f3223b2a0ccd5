// The fixed table of every text the editor says to the user: prompts,
// questions, errors, status words and tool names, each addressed by its
// number (a MessageId, 0 to 97).
#pragma once

namespace nib {

enum MessageId : int {
  MSG_EMPTY = 0,                // "" (second half of a one-part message)
  MSG_FILE_TO_EDIT = 1,         // "File to edit"
  MSG_FILE_FOR_BUFFER = 2,      // "File name for this buffer"
  MSG_FILE_TO_WRITE = 3,        // "File to write"
  MSG_FILE_TO_READ = 4,         // "File to read"
  MSG_LOG_FILE = 5,             // "Log file"
  MSG_LOADING = 6,              // "Loading file "
  MSG_MACRO_FILE = 7,           // "File for macros"
  MSG_BAD_MACRO_FILE = 8,       // "Not a valid macro file"
  MSG_OVERWRITE = 9,            // "File exists - y to overwrite"
  MSG_CANNOT_CREATE = 10,       // "Cannot create output file"
  MSG_CANNOT_FIND = 11,         // "Cannot find file"
  MSG_WRITE_ERROR = 12,         // "Write error - disk may be full"
  MSG_TOO_MANY_FILES = 13,      // "Trying to edit too many files"
  MSG_NO_HELP_FILE = 14,        // "Cannot find help file"
  MSG_BAD_HELP_FILE = 15,       // "Invalid help file"
  MSG_PART_READ = 16,           // "Out of memory - only part of file read"
  MSG_PART_LINE_LOST = 17,      // "Out of memory - part of line lost"
  MSG_NO_ROOM = 18,             // "No more room for text buffer"
  MSG_CONFIRM_ABANDON = 19,     // "Buffer changed - y to confirm"
  MSG_SAVE_OR_ABANDON = 20,     // "Buffer changed - y to save (q to abandon changes)"
  MSG_BLOCK_REVERSED = 21,      // "Block end before start"
  MSG_BLOCK_TOO_BIG = 22,       // "Block too big"
  MSG_LINE_COUNT = 23,          // "Number of lines"
  MSG_LINE_NUMBER = 24,         // "Line number"
  MSG_COMPARE_ITSELF = 25,      // "Cannot compare buffer with itself"
  MSG_DOS_COMMAND = 26,         // "DOS Command"
  MSG_COMMAND_LOAD_ERROR = 27,  // "COMMAND LOAD ERROR"
  MSG_SEQUENCE_NUMBER = 28,     // "Set sequence number to"
  MSG_SEARCH_FOR = 29,          // "String to search for"
  MSG_CHANGE_TO = 30,           // "Change to"
  MSG_CHANGE_GLOBALLY = 31,     // "Change globally to"
  MSG_NOT_FOUND = 32,           // "String not found"
  MSG_REPLACE_ALL = 33,         // "Continue replacement without asking (y/n)"
  MSG_REPLACE_THIS = 34,        // "Replace (y/n)"
  MSG_SEARCHING = 35,           // "Searching for "
  MSG_LEFT_MARGIN = 36,         // "Left margin"
  MSG_RIGHT_MARGIN = 37,        // "Right margin"
  MSG_TAB_WIDTH = 38,           // "Tab width"
  MSG_BREAK = 39,               // "Command interrupted"
  MSG_CHARACTER_CODE = 40,      // "ASCII character to insert"
  MSG_NOT_IMPLEMENTED = 41,     // "Command not implemented"
  MSG_NO_PRINTER = 42,          // "Cannot open printer file"
  MSG_EMPTY_MARKER = 43,        // " ----EMPTY---- " (shown by no command)
  MSG_INSERT = 44,              // "INSERT" (status line)
  MSG_OVERTYPE = 45,            // "OVERTYPE" (status line)
  MSG_NO_FILE = 46,             // "no file" (status line)
  MSG_PLAYBACK = 47,            // "P": its first character marks playback on the status line
  MSG_NEW_FILE = 48,            // "NEW FILE "
  MSG_PRESS_ESC = 49,           // " : Press Esc "
  MSG_PRESS_ANY_KEY = 50,       // " : Press any key "
  MSG_UNKNOWN_SWITCH = 51,      // "Unknown switch : "
  MSG_NOT_SOURCE = 52,          // "Compile/Debug error: not a source file"
  MSG_COMPILER_FLAGS = 53,      // "Compiler flags"
  MSG_EXECUTE_FAILURE = 54,     // "Execute failure"
  MSG_PROGRAM_ERROR = 55,       // "Program returned with error"
  MSG_COMPILED = 56,            // "Compilation successful"
  MSG_MULTIPLE_C = 57,          // "Cant use -c with multiple files"
  MSG_OUTPUT_TWICE = 58,        // "Output file already specified"
  MSG_MODEL_TWICE = 59,         // "Memory model already specified"
  MSG_QCC1 = 60,                // "QCC1" (tool names from here to 68)
  MSG_QCC1B = 61,               // "QCC1B"
  MSG_QCC2 = 62,                // "QCC2"
  MSG_QCC2B = 63,               // "QCC2B"
  MSG_QCG = 64,                 // "QCG"
  MSG_QLINK = 65,               // "QLINK"
  MSG_LINK = 66,                // "LINK"
  MSG_EXE2BIN = 67,             // "EXE2BIN"
  MSG_MASM = 68,                // "MASM"
  MSG_SEARCH_OPTIONS = 69,      // "Search options (B/U/number)"
  MSG_REPLACE_OPTIONS = 70,     // "Replace options (B/U/N/G/number)"
  MSG_PROGRAM_PARAMETERS = 71,  // "Program parameters (or Esc)"
  MSG_MAKE = 72,                // "MAKE"
  MSG_NO_MARGINS = 73,          // "Cannot format - margins not set"
  MSG_WORD_WARNING = 74,        // "Warning:" (words of compiler output, to 79)
  MSG_WORD_SYNTAX = 75,         // "Syntax"
  MSG_WORD_LEXICAL = 76,        // "Lexical"
  MSG_WORD_PREPROCESSOR = 77,   // "Preprocessor"
  MSG_WORD_ERROR = 78,          // "error:"
  MSG_WORD_LINE = 79,           // "line"
  MSG_STOP_COMPILE = 80,        // "Esc to stop compile, any other key to continue"
  MSG_AUTOINDENT = 81,          // "AUTOINDENT" (status line)
  MSG_REPEAT_COUNT = 82,        // "How many times to repeat macro"
  MSG_PICK_FILE = 83,           // "Select file to edit, or press Escape to re-enter file name"
  MSG_WORD_HAD = 84,            // "Had" (start of compiler output lines)
  MSG_QCCPP1 = 85,              // "QCCPP1"
  MSG_DEVICE_ERROR = 86,        // "Hardware error on device"
  MSG_QCCDBX = 87,              // "QCCDBX"
  MSG_QCCMAP = 88,              // "QCCMAP"
  MSG_QDBX = 89,                // "QDBX"
  MSG_FINDING_DEBUG = 90,       // "Please Wait: finding debug information"
  MSG_NO_LAUNCHER = 91,         // "NIB.COM not used: Cannot run external utilities"
  MSG_DEBUGGER_FLAGS = 92,      // "Debugger flags"
  MSG_MARK_NUMBER = 93,         // "Mark number"
  MSG_MACRO_NUMBER = 94,        // "Macro number"
  MSG_MAKEFILE = 95,            // "Makefile to use"
  MSG_QCONFIG = 96,             // "QCONFIG" (the configuration program)
  MSG_WORD_IT = 97,             // "It" (continuation line of a compiler message)
};

constexpr int kMessageCount = 98;

// The text of message `id`; "" for a number outside 0..97.
const char* message_text(int id);

}  // namespace nib
