// Keyboard macros: recording, playback and their commands (see macros.h).
#include "nib/commands/macros.h"

#include "nib/base/command_codes.h"
#include "nib/base/macro_values.h"
#include "nib/base/settings.h"
#include "nib/menus/menu.h"
#include "nib/screen/display.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"
#include "nib/screen/status_line.h"

namespace nib {

MacroState macro_state{};

namespace {

MacroBytes& macro(int k) { return settings.macros[static_cast<std::size_t>(k)]; }

// The macro's next value, the pointer advanced; 0 at its terminator. A
// macro with no terminator in its 65 slots ends after them.
int next_value() {
  MacroState& s = macro_state;
  if (s.play_index >= kMacroValues) return 0;
  const int v = macro_value(macro(s.play_macro), s.play_index);
  if (v != 0) ++s.play_index;
  return v;
}

// A pass starts: its first value waits in pending_key at once, so that no
// drawing takes a typed key into it meanwhile (a raw key there would be
// answered untranslated).
void start_pass() {
  macro_state.play_index = 0;
  screen.pending_key = static_cast<std::int16_t>(next_value());
}

// Playback ends; a key read ahead when it started comes now.
void stop_playing() {
  MacroState& s = macro_state;
  macro_status.playing = false;
  s.play_repeat = 0;
  if (s.held_key != 0 && screen.pending_key == 0) screen.pending_key = s.held_key;
  s.held_key = 0;
}

void end_reached() {
  if (start_playback(-1, 0) == 0) update_status();
}

void menu_opened() { macro_state.rec_count_at_menu = macro_state.rec_count; }

}  // namespace

void record_value(int v) {
  MacroState& s = macro_state;
  if (macro_status.recording < 0) return;
  if (s.rec_count >= kMacroMaxRecorded) {
    beep();
    stop_recording();
    return;
  }
  set_macro_value(macro(macro_status.recording), s.rec_count++, v);
}

void start_recording(int k) {
  if (k < 0 || k >= kMacroCount) return;
  if (macro_status.recording >= 0) {
    beep();
    return;
  }
  macro_status.recording = k;
  macro_state.rec_count = 0;
  macro_state.rec_count_at_menu = 0;
  update_status();
}

void stop_recording() {
  MacroState& s = macro_state;
  if (macro_status.recording < 0) return;
  // Inside a menu the values from the outermost menu's opening on go (a
  // menu opened before the recording started: all of them).
  if (screen.menu_depth != 0 && s.rec_count_at_menu < s.rec_count) s.rec_count = s.rec_count_at_menu;
  set_macro_value(macro(macro_status.recording), s.rec_count > 0 ? s.rec_count - 1 : 0, 0);
  macro_status.recording = -1;
  update_status();
}

int start_playback(int k, int repeat) {
  MacroState& s = macro_state;
  if (k < -2 || k >= kMacroCount) return 0;
  if (k == -2) {
    s.play_repeat = 0;
    screen.pending_key = 0;
    k = -1;
  }
  if (k == -1) {
    if (s.play_repeat == 0) {
      stop_playing();
      return 0;
    }
    --s.play_repeat;
    k = s.play_macro;
  } else {
    // A macro that starts another one ends there: its next value goes.
    if (macro_status.playing) screen.pending_key = 0;
    s.play_macro = static_cast<std::int16_t>(k);
    s.play_repeat = static_cast<std::int16_t>(repeat > 0 ? repeat : 0);
  }
  if (k == macro_status.recording) stop_recording();
  if (macro_value(macro(k), 0) == 0) {
    stop_playing();  // an empty macro plays nothing, however often
    return 0;
  }
  if (!macro_status.playing) {
    macro_status.playing = true;
    // 'P' is drawn unless a key waits; a key read ahead (before, or by that
    // drawing) is kept for when playback ends.
    if (screen.pending_key == 0) update_status();
    if (screen.pending_key > 0) {
      s.held_key = screen.pending_key;
      screen.pending_key = 0;
    }
  }
  start_pass();
  return 1;
}

void cancel_playback() {
  start_playback(-2, 0);
  update_status();
}

int macro_store_command(int code) {
  const int k = code - CMD_MACRO_STORE_10;
  const int recording = macro_status.recording;
  if (recording >= 0) {
    stop_recording();
    if (recording == k) return 1;  // the store key toggles
  }
  start_recording(k);
  return 1;
}

int macro_play_command(int code) {
  start_playback(code - CMD_MACRO_PLAY_10, macro_state.repeat_request);
  update_status();
  return 1;
}

int macro_repeat_command(int) {
  const int times = prompt_number(MSG_REPEAT_COUNT, -1);
  if (times < 1) return 0;
  macro_state.repeat_request = static_cast<std::int16_t>(times > 0x7FFF ? 0x7FFE : times - 1);
  open_menu(MENU_MACRO_CHOICE, 0);
  macro_state.repeat_request = 0;
  return 1;
}

void install_macro_taps() {
  key_taps.macro_next_entry = next_value;
  key_taps.macro_end_reached = end_reached;
  key_taps.macro_record = record_value;
  key_taps.macro_menu_opened = menu_opened;
  key_taps.cancel_playback = cancel_playback;
}

}  // namespace nib
