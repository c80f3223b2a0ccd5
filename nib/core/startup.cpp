// Start-up: settings, launcher, key map copy, screen, text store, handlers,
// menus, reserved rows, then the files (from the command line, or the ones
// the last run remembered), in that order.
#include <cstdlib>
#include <cstring>
#include <string>

#include "nib/base/key_map.h"
#include "nib/base/settings.h"
#include "nib/build/compile.h"
#include "nib/build/launcher.h"
#include "nib/commands/commands_state.h"
#include "nib/commands/key_log.h"
#include "nib/commands/macro_file.h"
#include "nib/commands/macros.h"
#include "nib/commands/search.h"
#include "nib/config/help_viewer.h"
#include "nib/config/settings_file.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/core/emergency_exit.h"
#include "nib/files/buffers.h"
#include "nib/files/dos_command.h"
#include "nib/files/file_io.h"
#include "nib/files/files_state.h"
#include "nib/menus/menu.h"
#include "nib/menus/menu_run.h"
#include "nib/platform/console.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_host_names.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/key_taps.h"
#include "nib/screen/message.h"
#include "nib/screen/mouse.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_state.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"

namespace nib {

CoreState core_state;

namespace {

constexpr int kLastNormalRow = 24;    // message_row limit outside the 43/50-line mode
constexpr int kVideoModeTall = 99;

// Holds screen output back while files load. A key a redraw pass already
// took holds it back too, and must not be lost.
void hold_output() {
  if (screen.pending_key == 0) screen.pending_key = -1;
}

// Whether the current buffer holds a file: one it can save to, or the text
// of one it cannot (a file in an unwritable place, a load cut short).
bool holds_file() { return current_buffer.has_file != 0 || current_buffer.length != 0; }

// Copies `name` into file_input (cut to its size).
void set_file_input(const char* name) {
  std::strncpy(files_state.file_input, name, sizeof files_state.file_input - 1);
  files_state.file_input[sizeof files_state.file_input - 1] = '\0';
}

// Files named on the command line: each into the next buffer, the cursor of
// the last one taken on its +line. Each argument is one host path, which the
// host layer names in DOS names; one that names an existing entry whole has
// no +line (a file may be called "c++.txt").
void load_argument_files(int argc, const char* const* argv) {
  for (auto& name : settings.buffer_files) name[0] = '\0';
  std::int32_t target = 0;
  for (int i = 0; i < argc; ++i) {
    std::string host = argv[i];
    std::int32_t line = 0;
    const std::size_t plus = host.find('+');
    if (plus != std::string::npos && !host_entry_exists(host)) {
      const long n = std::strtol(host.c_str() + plus + 1, nullptr, 10);
      line = n < 1 ? 0 : static_cast<std::int32_t>(n - 1);
      host.resize(plus);
    }
    std::string name = host.empty() ? host : dos_path_of_host(host);
    if (!holds_file()) {
      load_file(name.c_str());
      // The name as given, which the prompts resolve as a typed host name
      // to the same file; its DOS name when it is too long for the field.
      set_file_input(host.size() < sizeof files_state.file_input ? host.c_str() : current_buffer.file_name);
    } else {
      if (select_buffer(current_index + 1) != 0) {
        show_error(MSG_TOO_MANY_FILES);
        break;
      }
      hold_output();  // no screen output while the others load
      load_file(name.c_str());
    }
    target = line;
  }
  goto_line(target);
  if (current_index != 0) select_buffer(0);
}

// No arguments: the files the last run remembered, each at its place.
void load_remembered_files() {
  for (int i = 0; i < kBufferCount; ++i) {
    select_buffer(i);
    if (settings.buffer_files[i][0] != '\0') load_file(settings.buffer_files[i]);
    if (holds_file()) {
      goto_line(settings.buffer_places[i].line);
      current_buffer.cursor_col = settings.buffer_places[i].column;
    }
    hold_output();  // from the second buffer on, no screen output
  }
  // A remembered buffer number out of range (a foreign file) means buffer 1.
  if (select_buffer(settings.last_buffer) != 0) select_buffer(0);
  set_file_input(current_buffer.file_name);
}

}  // namespace

void reset_editor_state() {
  screen.reset();
  menu_view = MenuView{};
  mouse_layer = MouseLayer{};
  text_state.reset();
  files_state.reset();
  dos_command.reset();
  printer.reset();
  menus_state.reset();
  commands_state.reset();
  search_state.reset();
  macro_state.reset();
  macro_file.reset();
  close_key_logs();
  key_log.reset();
  config_state.reset();
  reset_build();
  help_viewer.reset();
  core_state.reset();
}

void install_hooks() {
  reset_hooks();
  reset_key_taps();
  run_command = dispatch_command;
  show_help = help_show;
  window_hooks = WindowHooks{text_rows_pending, draw_pending_rows, goto_line_column};
  install_macro_taps();
  install_key_log_taps();
}

int start_editor(int argc, const char* const* argv) {
  reset_editor_state();
  install_hooks();
  // A signal that ends the editor from now on gives the terminal back and
  // keeps the unsaved text.
  install_emergency_exit();
  dos_init();

  // 1. Settings; a file of another version has been deleted.
  if (load_settings() == -1) {
    console_write("Incorrect version of NIB.CFG found - now deleted.\n");
    console_write("Press any key to continue.");
    console_wait_key();
    console_write("\n");
  } else if (!config_state.settings_out_of_range.empty()) {
    // Told once: the exit writes the defaults back.
    console_write("Settings in NIB.CFG out of range now take their defaults:\n  ");
    console_write(config_state.settings_out_of_range.c_str());
    console_write("\nPress any key to continue.");
    console_wait_key();
    console_write("\n");
  }
  // 2. The launcher and what the last run left there.
  launcher_check();
  // What earlier runs ended by a signal left, before the screen hides it.
  report_recovery_files(argc, argv);
  // 3. The copy the key map guard compares with.
  keymap_take_copy();
  // 4. Window and message rows; the message kind takes the status row's
  // place for the run.
  screen.window_top_row = settings.reserved_rows;
  core_state.stored_message_row = settings.line_rows[LINE_MESSAGE];
  screen.message_row = core_state.stored_message_row;
  settings.line_rows[LINE_MESSAGE] = 1;
  // 5. The screen, with no line kind on it yet.
  if (!display_open()) return 0;  // the console says why
  init_reserved_rows();
  init_messages();
  // 6. Menu bar or banner; the message row stays on the screen.
  screen.menubar_mode = keymap_wants_menubar(settings.key_map) != 0;
  if (settings.video_mode != kVideoModeTall && screen.message_row > kLastNormalRow) screen.message_row = kLastNormalRow;
  if (screen.message_row > settings.screen_last_row) screen.message_row = settings.screen_last_row;
  // 7. Colours.
  choose_colour_table();
  // 8. The text store; it has shown message 18 when it failed.
  if (!store_init()) {
    display_close();
    return 0;
  }
  // 9-10. Break and critical-error handlers, the mouse, the menus.
  install_handlers();
  init_menus();
  // 11-12. The top line, the ruler and the status line.
  set_bar_text();
  build_ruler();
  touch_line(LINE_RULER);
  touch_line(LINE_MENUBAR);
  touch_line(LINE_STATUS);
  redraw_lines();
  // 13. The files.
  if (argc > 0) {
    load_argument_files(argc, argv);
  } else {
    load_remembered_files();
  }
  // 14. The whole text window.
  if (screen.pending_key == -1) screen.pending_key = 0;
  redraw_window();
  return 1;
}

}  // namespace nib
