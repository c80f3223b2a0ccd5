// Screen-wide state shared by the drawing, message, menu and input code:
// one record, so start-up and the tests begin from the same values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nib {

// Commands waiting to be answered by get_input once the prompt or menu that
// was open when their key came has closed; the top is answered first.
constexpr int kDeferredMax = 8;
struct DeferredInput {
  std::array<int, kDeferredMax> values;  // negated command codes, oldest first
  int count;                             // values in use
};

struct ScreenState {
  int window_top_row = 2;  // first screen row of the text window (from reserved_rows)
  int message_row = 1;     // screen row used for messages
  // Nonzero while a key waits or output is suppressed: -1 suppresses status-line
  // and intermediate screen output (start-up, loading several files).
  int pending_key = 0;
  // Set at start-up when Alt F opens the File menu: the menu bar then stands
  // on the bar row permanently, with the "NIB V3.00" label beside it.
  bool menubar_mode = false;
  // 0 in the main loop, one more for each open menu, -1 while the help viewer
  // or the file pick list owns the screen. Kept by the menus.
  int menu_depth = 0;
  // 0, or INPUT_CANCEL from an interrupt until a read in a mode of 0 or below,
  // so that every nested prompt and menu unwinds.
  int sticky_cancel = 0;
  // Set while a prompt is open (the reserved rows then redraw its cursor cell
  // and leave out the "NIB V3.00" label).
  bool prompt_active = false;
  // The help page of the highlighted item's command or of the running
  // command (the dispatcher sets it around every command), which the help
  // viewer opens at; the pages are command_help_page's
  // (nib/base/command_codes.h).
  int help_topic = 0;

  // The message line's claim on its row (claim_line), or -1 when no message
  // is up (nib/screen/message.h).
  int message_claim = -1;
  // 0 no mouse, 1 pointer shown, 2 pointer hidden because a key was typed.
  int mouse_state = 0;
  // Off while a pull-down box covers the status line's row: the status line
  // is then not drawn.
  bool status_enabled = true;
  DeferredInput deferred{};  // commands for get_input to answer (defer_input)

  // The mouse layer's own flags (nib/screen/mouse.cpp).
  bool mouse_busy = false;  // a poll is running: the keyboard polls its drawing makes get 0 here
  int mouse_motions = 0;    // pointer movements reported since the last drag step
  // The button was pressed in the text window in the main loop: only then do
  // its drag scroll and its release mark the block end. A press in a menu
  // whose command closed the menu before the release came is no drag.
  bool left_in_text = false;
  bool right_in_text = false;

  std::string error_box_text;  // the error box's text waiting to be drawn
  bool error_box_set = false;  // a text is waiting
  bool interrupt_reporting = false;  // a report is on the screen: an interrupt during it is dropped

  void reset() { *this = ScreenState{}; }
};

extern ScreenState screen;

}  // namespace nib
