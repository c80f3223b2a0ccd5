// Terminal input to BIOS KeyCodes. The decoder reads bytes from a source with
// a bounded look-ahead; each sequence is accepted (it becomes one input),
// ignored (a well-formed sequence for no key of the PC keyboard: consumed) or
// rejected (its first byte comes out as an ordinary key and the rest is read
// again), so nothing above ever sees an escape sequence.
#pragma once

#include <array>
#include <cstdint>

#include "nib/platform/keycode.h"

namespace nib {

struct ByteSource {
  // The next byte (0 to 255), or -1 when none came within `wait_ms` (-1: as
  // long as it takes).
  int (*next)(void* context, int wait_ms);
  void* context;
};

enum class TermInputKind : std::uint8_t { KEY, MOUSE, BREAK };

struct TermInput {
  TermInputKind kind;    // what arrived
  KeyCode key;           // KEY: the key
  std::int16_t mouse_code;  // MOUSE: SGR button number (see mouse_report)
  std::uint8_t mouse_release;  // MOUSE: 1 for a release report
  std::int16_t mouse_col;   // MOUSE: 0-based column
  std::int16_t mouse_row;   // MOUSE: 0-based row
};

constexpr int kTermLookAhead = 32;  // longest sequence looked at

struct TermKeyReader {
  ByteSource source;                          // where bytes come from
  std::array<std::uint8_t, kTermLookAhead> ahead;  // bytes read but not yet used, oldest first
  int ahead_count;                            // how many of `ahead` are in use
  int sequence_wait_ms;                       // how long the rest of a sequence may take
};

constexpr int kTermSequenceWaitMs = 50;  // after a lone Esc: no sequence follows

void term_keys_init(TermKeyReader* reader, ByteSource source, int sequence_wait_ms);

// The next input, waiting up to `wait_ms` (-1: forever) for its first byte.
// 1 with *out filled; 0 when nothing (or only ignored bytes) arrived.
int term_keys_next(TermKeyReader* reader, int wait_ms, TermInput* out);

// The code page 437 glyph of a character code as Unicode, and back (0 when
// the character has no code page 437 code; the control glyphs 1-31 are never
// answered for, so typing them cannot produce control keys).
char32_t cp437_to_unicode(std::uint8_t code);
int unicode_to_cp437(char32_t ch);

}  // namespace nib
