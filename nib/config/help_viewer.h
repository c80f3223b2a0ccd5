// The help viewer: one page of the help file (settings.help_path, the
// format of help_page.h) over the text window, its cross-references chosen
// with the cursor keys, a letter or the mouse and followed to their pages.
// Start-up installs help_show as the screen's show_help hook, so F1 in the
// text and in the menus, and an unknown option, open it.
#pragma once

#include <cstdint>

#include "nib/config/help_page.h"

namespace nib {

// What the viewer keeps for the whole run once used: the file stays open,
// the index only grows (a help file edited meanwhile is not noticed), and a
// page is read again only when another one was shown in between.
struct HelpViewerState {
  int handle = -1;               // the help file, -1 until it opened
  HelpIndex index;               // page starts found so far
  std::uint8_t* text = nullptr;  // the page buffer: kHelpPageBytes + 1 bytes, once allocated
  HelpPage* page = nullptr;      // the loaded page's references, once allocated
  int loaded_page = -1;          // the page in the buffer, -1 none
  int text_length = 0;           // bytes of it

  // Closes the file and frees the buffers: as before the first use.
  void reset();
};
extern HelpViewerState help_viewer;

// Shows page `topic` (outside 0-29, or an empty page: page 0) until Esc or
// F1, following the references the user chooses; then redraws the pick list
// when it is on the screen, else the text window. 1 after the viewer was
// used. 0 when it could not start, after message 14 "Cannot find help file"
// (the file does not open: tried again at the next call), 15 "Invalid help
// file" (it is empty) or 18 "No more room for text buffer".
int help_show(int topic);

}  // namespace nib
