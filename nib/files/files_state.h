// The files layer's state that lasts from one command to the next: one
// record, so start-up and the tests begin from the same values.
#pragma once

namespace nib {

constexpr int kFileInputBytes = 80;  // a file name prompt's input

struct FilesState {
  // The input string the File Edit, File Read and File Write prompts share,
  // so each offers the name last typed or loaded (start-up puts the first
  // loaded file's name here).
  char file_input[kFileInputBytes] = "";
  // "File name for this buffer" offers the name typed there last.
  char buffer_name_input[kFileInputBytes] = "";
  // Set while the pick list is on the screen (key input then draws no
  // pending text rows; closing the help viewer redraws the list with
  // draw_pick_list). Meanwhile the current buffer's cursor_row and
  // cursor_col hold the screen row and column of the highlighted name.
  bool pick_list_shown = false;

  void reset() { *this = FilesState{}; }
};

extern FilesState files_state;

}  // namespace nib
