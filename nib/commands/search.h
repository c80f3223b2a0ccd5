// Search and replace in the current buffer: the search state that the
// commands keep between them, the search forward and backward over the
// chunk list with the line count kept as it goes, the match at a position,
// the replacement at the cursor, and what Restore asks about the last
// replacement.
//
// A pattern is a literal string; with a leading '$' (word mode) the rest of
// it matches only as a whole word: the characters before and after it are
// no letters, digits or '_'. With ignore_case A-Z match a-z; characters
// above 127 match only themselves. A pattern that is empty, or a lone '$',
// finds nothing.
#pragma once

#include <cstdint>

#include "nib/base/text_records.h"
#include "nib/commands/commands_state.h"
#include "nib/commands/search_scan.h"

namespace nib {

constexpr int kSearchTextBytes = kPatternMax + 1;  // a search string, a replacement, the options: 80 characters and NUL

// Bits of SearchState::replace_mode.
constexpr int REPLACE_ON = 1;      // replacing (0: searching only)
constexpr int REPLACE_NO_ASK = 2;  // replace without asking (N)
constexpr int REPLACE_GLOBAL = 4;  // to the end of the text (G)

// The pattern as the next search or replacement uses it, rebuilt before each.
struct PreparedPattern {
  bool word_mode;    // `pattern` began with '$'
  ScanPattern scan;  // the working pattern (after the '$'), its length and skip table; scan.m 0 when empty
};

// The last replacement's text, length, place and buffer are commands_state's
// (nib/commands/commands_state.h), which Restore reads.
struct SearchState {
  char last_pattern[kSearchTextBytes] = {};  // typed at the last "String to search for"; its next default
  char pattern[kSearchTextBytes] = {};       // the pattern searched for, a leading '$' included
  char replacement[kSearchTextBytes] = {};   // typed at the last "Change to" / "Change globally to"; their next default
  char last_options[kSearchTextBytes] = {};  // typed at the last options prompt; its next default
  bool ignore_case = false;                  // fold A-Z onto a-z
  bool backward = false;                     // direction of the last search
  std::int32_t repeat_count = 0;             // the count of the options, 0 when none
  int replace_mode = 0;                      // REPLACE_* bits; 0 searching only
  PreparedPattern prepared = {};             // rebuilt before every search and replacement

  void reset() { *this = SearchState{}; }
};

extern SearchState search_state;

// Prepares `pattern` for a search in the `backward` direction (or forward).
void prepare_pattern(bool backward);

// Searches forward from the cursor for the pattern: a match must start after
// the cursor, or at it too with `from_cursor` (the replace loop, right after
// a replacement). "Searching for " and the pattern are shown meanwhile, and
// check_interrupt is polled between chunks. 1 when found: the cursor is on
// the match's first character, its line exact. 0 when not found (nothing
// moved), after an interrupt (its message shown), or for an empty pattern.
int search_forward(bool from_cursor = false);

// The same backward: a match must start before the cursor.
int search_backward();

// search_forward or search_backward by search_state.backward.
int search_again_once(bool from_cursor = false);

// The length of the prepared pattern's match at `p` (case folding and word
// mode honoured), or 0.
int match_at(TextPos p);

// Replaces the match at the cursor by `text`: the matched text goes to the
// deletion buffer, `text` is inserted and kept as the last replacement, the
// rows redrawn; searching forward the cursor then stands right after it,
// backward on its first character. 0 when done; -1 when the pattern is
// empty, no match stands at the cursor, or an interrupt was reported.
int replace_at_cursor(const char* text);

// The length of the last replacement when it still stands where it was put,
// at `p` (backward) or just before it (forward; the cursor then moves back
// onto its first character); 0 otherwise. Restore takes it out, then puts
// back the replaced text.
int undo_replacement_check(TextPos p);

}  // namespace nib
