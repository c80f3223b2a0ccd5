// A test program for the key layer in a real terminal: the editor started
// as usual (arguments: the log file, then the files to edit), then every
// input value get_input delivers written to the log as
//   #<n> <value> <cursor line> <cursor column> <block start> <block end>
// The movement commands and the block marks run, so mouse clicks and drags
// show in the cursor and block fields; Alt X (command 9) ends the program.
#include <fstream>

#include "nib/base/edit_buffer.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/screen/key_input.h"
#include "nib/screen/screen_state.h"

namespace {

// The commands the probe runs: the moves and the block marks (the others
// would open menus, prompts and messages over the probe).
bool runs(int code) {
  using namespace nib;
  return code == CMD_BLOCK_START || code == CMD_BLOCK_END || (code >= CMD_UP && code <= CMD_LINE_END) ||
         code == CMD_SCROLL_BACK || code == CMD_SCROLL_FORWARD;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nib;
  if (argc < 2 || !start_editor(argc - 2, argv + 2)) return 1;
  std::ofstream log(argv[1]);
  for (int n = 1;;) {
    const int v = get_input(INPUT_EDIT);
    if (v == INPUT_NOTHING) continue;
    if (v == -CMD_EXIT) exit_editor(CMD_EXIT, EXIT_TO_DOS);
    if (runs(-v)) dispatch_high(-v);
    const EditBuffer& b = current_buffer;
    log << '#' << n++ << ' ' << v << ' ' << b.top_line + b.cursor_row - screen.window_top_row << ' '
        << b.cursor_col + b.left_col << ' ' << b.marks[MARK_BLOCK_START] << ' ' << b.marks[MARK_BLOCK_END]
        << std::endl;
  }
}
