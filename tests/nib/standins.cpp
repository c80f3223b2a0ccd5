// The key-tap spies: see standins.h.
#include "tests/nib/standins.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "nib/base/edit_buffer.h"
#include "nib/build/tool_requests.h"
#include "nib/commands/search.h"
#include "nib/screen/key_taps.h"
#include "tests/nib/standin_log.h"

namespace nib {

namespace {

// Feeds the editor macro entries and logged keys from two queues, and keeps what the editor
// records in two lists. The setters for macro, replay and recording first hook the callbacks into
// key_taps and then set this shared state, so one call readies a test. The tool requests are spied
// on separately: they note the call and give a preset answer.
std::deque<int> macro_entries;       // what the playing macro still gives
std::deque<KeyCode> replay_keys;     // what the open replay still gives
bool replay_open = false;
bool recording = false;
std::vector<int> macro_recorded;     // get_input results recorded
std::vector<KeyCode> log_recorded;   // keys logged

int next_entry() {
  if (macro_entries.empty()) return 0;
  const int entry = macro_entries.front();
  macro_entries.pop_front();
  return entry;
}

void record_value(int value) {
  if (recording) macro_recorded.push_back(value);
}

// The replay closes one call late: with two keys queued, the first two calls return 1 and the
// third clears replay_open and returns 0. Until then replaying() still answers 1, though the queue
// is empty.
int replay(KeyCode* key) {
  if (!replay_open) return 0;
  if (replay_keys.empty()) {
    replay_open = false;  // ran out: closed
    return 0;
  }
  *key = replay_keys.front();
  replay_keys.pop_front();
  return 1;
}

int replaying() { return replay_open ? 1 : 0; }

void record_key(KeyCode key) {
  if (recording) log_recorded.push_back(key);
}

int make_result = -1;
int debug_result = -1;

int make_spy() {
  standin_note("make request");
  return make_result;
}

int debug_spy() {
  standin_note("debug request");
  return debug_result;
}

void install() {
  key_taps.macro_next_entry = next_entry;
  key_taps.macro_record = record_value;
  key_taps.key_log_replay = replay;
  key_taps.key_log_replaying = replaying;
  key_taps.key_log_record = record_key;
}

}  // namespace

void key_log_standin_macro(const std::vector<int>& entries) {
  install();
  macro_entries.assign(entries.begin(), entries.end());
  // next_entry does not clear this flag when the queue runs dry; its 0 is the end signal.
  macro_status.playing = !entries.empty();
}

void key_log_standin_replay(const std::vector<KeyCode>& keys) {
  install();
  replay_keys.assign(keys.begin(), keys.end());
  replay_open = !keys.empty();
}

// Switching off empties both lists too, so read them first.
void key_log_standin_record(bool on) {
  install();
  recording = on;
  macro_recorded.clear();
  log_recorded.clear();
}

const std::vector<int>& key_log_standin_macro_recorded() { return macro_recorded; }
const std::vector<KeyCode>& key_log_standin_log_recorded() { return log_recorded; }

void macro_standin_playing(int playing) { macro_status.playing = playing != 0; }

void close_standin_answers(int make, int debug) {
  make_result = make;
  debug_result = debug;
  tool_requests = ToolRequests{make_spy, debug_spy};
}

void search_standin_replaced(const char* text) {
  CommandsState& cs = commands_state;
  cs.last_replacement = text;
  cs.last_replacement_len = static_cast<int>(cs.last_replacement.size());
  // The replacement must end at the cursor: with the cursor at 9, "NEW" starts at 6.
  cs.last_replacement_at = current_buffer.cursor_offset - cs.last_replacement_len;
  cs.last_replacement_buffer = current_index;
  search_state.backward = false;
}

}  // namespace nib
