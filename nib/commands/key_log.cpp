// The key log and its replay (see key_log.h).
#include "nib/commands/key_log.h"

#include "nib/files/file_io.h"
#include "nib/platform/dos.h"
#include "nib/screen/display.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"

namespace nib {

KeyLogState key_log{-1, -1, {}, 0, 0, {}};

namespace {

// A value a keyboard or the mouse can give: a mouse click, a character or
// an extended key. Anything else in a log is passed over.
bool is_key(int k) { return k == -1 || (k >= 1 && k < KEYCODE_EXTENDED + 0x100); }

void close_handle(int& handle) {
  if (handle >= 0) dos_close(handle);
  handle = -1;
}

// The next key of the replay: 1 with it in *key; 0 at the log's end (a
// last odd byte is no key), when the log is closed.
int replay_key(KeyCode* key) {
  KeyLogState& s = key_log;
  while (s.log_in >= 0) {
    if (s.in_count - s.in_at < 2) {
      // Keep an odd byte left over and fill up behind it.
      const int left = s.in_count - s.in_at;
      if (left > 0) s.in_bytes[0] = s.in_bytes[static_cast<std::size_t>(s.in_at)];
      const int got = dos_read(s.log_in, s.in_bytes.data() + left, static_cast<unsigned>(kKeyLogChunk - left));
      s.in_at = 0;
      if (got <= 0) {
        // The end, or a failed read: the keyboard takes over.
        close_handle(s.log_in);
        s.in_count = s.in_at = 0;
        return 0;
      }
      s.in_count = left + got;
      continue;  // (a read of one byte: look again)
    }
    const auto at = static_cast<std::size_t>(s.in_at);
    const auto k = static_cast<KeyCode>(s.in_bytes[at] | s.in_bytes[at + 1] << 8);
    s.in_at += 2;
    if (is_key(k)) {
      *key = k;
      return 1;
    }
  }
  return 0;
}

int replaying() { return key_log.log_in >= 0 ? 1 : 0; }

// A key the log cannot take (the disk is full) ends the log with a beep:
// the key is read in the middle of get_input, where no message can wait.
void record_key(KeyCode key) {
  if (key_log.log_out < 0) return;
  const auto word = static_cast<std::uint16_t>(key);
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
  if (dos_write(key_log.log_out, bytes, 2) != 2) {
    close_handle(key_log.log_out);
    beep();
  }
}

}  // namespace

void close_key_logs() {
  close_handle(key_log.log_out);
  close_handle(key_log.log_in);
  key_log.in_count = key_log.in_at = 0;
}

namespace {

// Closes the logs, asks for the name and opens it in `mode` as `slot`.
int open_log(int mode, int failure, int KeyLogState::*slot) {
  close_key_logs();
  if (prompt_file_name(MSG_LOG_FILE, key_log.name) <= 0) return 0;
  const int handle = open_file(key_log.name, mode);
  if (handle < 0) return show_error(failure);
  key_log.*slot = handle;
  // A key the drawing read ahead meanwhile (not a macro's value) is still
  // to be acted on: it is the log's first.
  if (slot == &KeyLogState::log_out && !macro_status.playing && screen.pending_key > 0) record_key(screen.pending_key);
  return 1;
}

}  // namespace

int log_record_command(int) { return open_log(kOpenCreate, MSG_CANNOT_CREATE, &KeyLogState::log_out); }
int log_replay_command(int) { return open_log(DOS_READ, MSG_CANNOT_FIND, &KeyLogState::log_in); }

void install_key_log_taps() {
  key_taps.key_log_replay = replay_key;
  key_taps.key_log_replaying = replaying;
  key_taps.key_log_record = record_key;
  key_taps.close_key_logs = close_key_logs;
}

}  // namespace nib
