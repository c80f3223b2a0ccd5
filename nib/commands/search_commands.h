// The Search menu's commands and the Ctrl Q bar's Find and Amend: setting
// the pattern, searching on in either direction, replacing once, globally
// or by the options typed, with the replace loop and its questions. The
// prompts keep their last answers as the next defaults.
#pragma once

namespace nib {

// Find (23) and Case (24): the pattern is asked for; searching forward,
// case-sensitive (Find) or not (Case), nothing replaced. No search is made.
// 1 after Enter, 0 after Esc.
int find_command(int code);

// Replace (25): the replacement is asked for and the match at the cursor
// replaced once. 1 when it was replaced, else 0.
int replace_command();

// Global (26): the replacement is asked for, the match at the cursor
// replaced, then every further one in the last search's direction. 1 when
// the first was replaced, else 0.
int replace_global_command();

// Find (27) and Amend (28) of the Ctrl Q bar: the pattern, for Amend the
// replacement, then the options (B backward, U ignoring case, a count, for
// Amend N no asking and G to the end; W is accepted): Find searches count
// times, Amend once and runs the replace loop. "String not found" when a
// search fails; "Unknown switch : " with the rest of the options (and the
// help) for any other letter. 1 when everything was found, else 0.
int find_with_options_command(int code);

// Next (121) forward, Last (122) backward, Again (123) in the last search's
// direction: one search, "String not found" when it fails; a match found
// while replacing starts the replace loop. 1 when found, else 0.
int search_on_command(int code);

}  // namespace nib
