// The editing commands built on the text primitives: Enter, Tab, opening
// a line, Backspace and the line deletions, the mode switches, and going to
// a line by number.
#pragma once

namespace nib {

// The commands of this part; each answers 1 when it did something, 0 when
// it did nothing (the menus look at it).
int newline_command();      // Enter (46, 47)
int tab_command();          // Tab (45)
int open_line_command();    // a newline at the cursor, the cursor staying (112)
int backspace_command();    // 116: left (across the line start with cursor wrap), then delete in insert mode
int delete_eol_command();   // 118: delete_lines(0)
int delete_line_command();  // 119: the whole line
int insert_mode_command();    // 95
int overtype_mode_command();  // 96
int toggle_mode_command();    // 97
int auto_indent_command();    // 16: auto-indent on or off

// Asks message 24 "Line number" (an empty field to start with) and goes to
// that line (goto_line of the number - 1). 1; 0 when the prompt was
// cancelled or left empty (nothing moves).
int goto_line_command();

}  // namespace nib
