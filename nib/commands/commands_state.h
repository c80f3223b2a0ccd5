// The editing commands' state that lasts from one command to the next: one
// record, so start-up and the tests begin from the same values.
#pragma once

#include <cstdint>
#include <string>

namespace nib {

struct CommandsState {
  // Characters held in text_state.block_text (nib/text/text_state.h), 0 to
  // kBlockMax; 0 at start-up.
  int block_length = 0;
  // The answer the "No of lines" prompt offers; -1 (none) at start-up, then
  // the last positive answer.
  int line_count_default = -1;
  // The sequence number of seQ and Setseq: a signed 16-bit counter, so that
  // adding 1 to 32767 gives -32768.
  std::int16_t sequence_number = 0;
  int last_graphic = -1;  // the code Graphic offers; -1, none, at start-up
  // Length of the text the last replacement inserted; 0 when none is
  // pending. Restore clears it once it has taken the replacement out.
  int last_replacement_len = 0;
  // The text the last replacement inserted; last_replacement_len is its
  // length while it is pending.
  std::string last_replacement;
  // Where it was inserted: its offset and the buffer (0-4); Restore takes it
  // out only there.
  std::int32_t last_replacement_at = -1;
  int last_replacement_buffer = -1;

  void reset() { *this = CommandsState{}; }
};

extern CommandsState commands_state;

}  // namespace nib
