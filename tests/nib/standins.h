// Test switches of the stand-ins: for the key taps a macro that plays the
// given entries, a key-log replay that gives the given keys, and recording
// into a macro and a key log, installed over the stand-in taps of
// nib/screen/key_taps.h; the answers of the tool requests, which then note
// their calls in standin_log; the last replacement a search made.
#pragma once

#include <vector>

#include "nib/platform/keycode.h"

namespace nib {

// The entries the playing macro gives (then its end); an empty list: no
// macro plays.
void key_log_standin_macro(const std::vector<int>& entries);
// The keys an open replay gives; an empty list: no replay open.
void key_log_standin_replay(const std::vector<KeyCode>& keys);
// Recording into a macro and a key log on or off (what was recorded is
// cleared).
void key_log_standin_record(bool on);
const std::vector<int>& key_log_standin_macro_recorded();
const std::vector<KeyCode>& key_log_standin_log_recorded();

// A macro is being played back (1) or not (0), with nothing to give.
void macro_standin_playing(int playing);

// The result the next tool requests give (until changed); each notes
// "make request" or "debug request".
void close_standin_answers(int make_result, int debug_result);

// `text` was the last replacement, made searching forward: it stands just
// before the cursor (an empty text: none pending).
void search_standin_replaced(const char* text);

}  // namespace nib
