// STAND-IN: see key_log_standin.h.
#include "nib/commands/key_log_standin.h"

#include <deque>

#include "nib/commands/macro_standin.h"

namespace nib {

namespace {

// Feeds the key layer from in-memory queues that the test hooks fill: entries and keys leave from
// the front as they are taken, and one recording flag gates both recorded lists. Running out of
// macro entries does not itself end playback; macro_end_reached does that.
std::deque<int> macro_entries;       // what the playing macro still gives
std::deque<KeyCode> replay_keys;     // what the open replay still gives
bool replay_open = false;
bool recording = false;
std::vector<int> macro_recorded;     // get_input results recorded
std::vector<KeyCode> log_recorded;   // keys logged

}  // namespace

int macro_next_entry() {
  if (macro_entries.empty()) return 0;
  const int entry = macro_entries.front();
  macro_entries.pop_front();
  return entry;
}

// No pass is repeated here: the first end stops playback.
void macro_end_reached() { cancel_playback(); }

void macro_record(int value) {
  if (recording) macro_recorded.push_back(value);
}

int key_log_replay(KeyCode* key) {
  if (!replay_open) return 0;
  // The replay closes on the call after the last key. With one key queued, the first call answers
  // 1 and the second closes the replay and answers 0.
  if (replay_keys.empty()) {
    replay_open = false;  // ran out: closed
    return 0;
  }
  *key = replay_keys.front();
  replay_keys.pop_front();
  return 1;
}

int key_log_replaying() { return replay_open ? 1 : 0; }

void key_log_record(KeyCode key) {
  if (recording) log_recorded.push_back(key);
}

void key_log_standin_macro(const std::vector<int>& entries) {
  macro_entries.assign(entries.begin(), entries.end());
  macro_standin_playing(entries.empty() ? 0 : 1);
}

void key_log_standin_replay(const std::vector<KeyCode>& keys) {
  replay_keys.assign(keys.begin(), keys.end());
  replay_open = !keys.empty();
}

void key_log_standin_record(bool on) {
  // Switching off clears both lists too, so read them before passing false.
  recording = on;
  macro_recorded.clear();
  log_recorded.clear();
}

const std::vector<int>& key_log_standin_macro_recorded() { return macro_recorded; }
const std::vector<KeyCode>& key_log_standin_log_recorded() { return log_recorded; }

}  // namespace nib
