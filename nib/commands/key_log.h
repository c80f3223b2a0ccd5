// The key log: every raw key from the keyboard and the mouse appended to a
// file as it is read, and a log fed back as keyboard input, translated
// through the key map in force then (so a log replays differently after the
// key map changed). The file is the keys, two bytes each, little-endian, in
// the order typed, with no header.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

constexpr int kKeyLogChunk = 512;  // bytes of a replay read at a time

struct KeyLogState {
  int log_out;  // the key log being written, or -1
  int log_in;   // the key log being replayed, or -1
  std::array<std::uint8_t, kKeyLogChunk> in_bytes;  // read from log_in, not yet used
  int in_count;                                      // bytes in in_bytes
  int in_at;                                         // the next unused one
  char name[80];                                     // the name last given at the "Log file" prompt
  void reset() {
    log_out = -1;
    log_in = -1;
    in_count = 0;
    in_at = 0;
    name[0] = '\0';
  }
};
extern KeyLogState key_log;

// Closes the key log and the replay file if open.
void close_key_logs();

// Commands 35 ("Log file": every key from now on goes to it; message 10
// when it cannot be created) and 36 ("Log file": its keys come before the
// keyboard's until it ends; message 11 when it cannot be opened). Each
// closes the logs open first. 1 when a log was opened, else 0.
int log_record_command(int code);
int log_replay_command(int code);

// Installs the key log taps into key input (start-up's install_hooks).
void install_key_log_taps();

}  // namespace nib
