// Screen-wide state shared by the drawing, message, menu and input code:
// one record, so start-up and the tests begin from the same values.
#pragma once

#include <cstdint>

namespace nib {

struct ScreenState {
  std::int16_t window_top_row = 2;  // first screen row of the text window (from reserved_rows)
  std::int16_t message_row = 1;     // screen row used for messages
  // Nonzero while a key waits or output is suppressed: -1 suppresses status-line
  // and intermediate screen output (start-up, loading several files).
  int pending_key = 0;
  // Set at start-up when Alt F opens the File menu: the menu bar then stands
  // on the bar row permanently, with the "NIB V3.00" label beside it.
  std::int16_t menubar_mode = 0;
  // 0 in the main loop, one more for each open menu, -1 while the help viewer
  // or the file pick list owns the screen. Kept by the menus.
  std::int16_t menu_depth = 0;
  // 0, or INPUT_CANCEL from an interrupt until a read in a mode of 0 or below,
  // so that every nested prompt and menu unwinds.
  std::int16_t sticky_cancel = 0;
  // Set while a prompt is open (the reserved rows then redraw its cursor cell
  // and leave out the "NIB V3.00" label).
  std::int16_t prompt_active = 0;
  // The help page of the highlighted item's command or of the running
  // command (the dispatcher sets it around every command), which the help
  // viewer opens at; the pages are command_help_page's
  // (nib/base/command_codes.h).
  std::int16_t help_topic = 0;

  void reset() { *this = ScreenState{}; }
};

extern ScreenState screen;

}  // namespace nib
