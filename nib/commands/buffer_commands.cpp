// The buffer commands the dispatcher runs: switching, File Abort, cOmpare.
#include "nib/commands/buffer_commands.h"

#include "nib/files/buffers.h"
#include "nib/menus/menu.h"
#include "nib/screen/message.h"
#include "nib/text/window.h"

namespace nib {

int buffer_command(int code) {
  if (select_buffer(code - CMD_BUFFER_1) != 0) return 0;
  redraw_window();
  return 1;
}

int abort_command() {
  if (current_buffer.modified) {
    int key = ask(MSG_CONFIRM_ABANDON);
    if (key != answer_yes && key != answer_quit) return 0;
  }
  return abandon_buffer();
}

int compare_command() {
  // Menu items count from 0: offer buffer 2 when buffer 1 is current.
  int chosen = open_menu(MENU_BUFFER_CHOICE, current_index == 0 ? 1 : 0);
  if (chosen <= 0) return 0;
  if (chosen - 1 == current_index) {
    show_error(MSG_COMPARE_ITSELF);
    return 0;
  }
  compare_buffers(chosen - 1);
  return 1;
}

}  // namespace nib
