// STAND-INS: see startup_standins.h.
#include "nib/core/startup_standins.h"

#include <array>
#include <cstring>
#include <string>

#include "nib/config/settings.h"
#include "nib/core/editor.h"
#include "nib/files/edit_buffer.h"
#include "nib/files/standin_log.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/display.h"
#include "nib/screen/message.h"

namespace nib {
namespace {

struct MessageText {
  int id;            // message number
  const char* text;  // its text
};
constexpr MessageText kMessages[] = {
    {13, "Trying to edit too many files"},
    {18, "No more room for text buffer"},
    {41, "Command not implemented"},
    {49, " : Press Esc "},
    {50, " : Press any key "},
    {54, "Execute failure"},
    {72, "MAKE"},
    {89, "QDBX"},
    {91, "NIB.COM not used: Cannot run external utilities"},
    {96, "QCONFIG"},
};

std::array<std::array<char, 81>, kLineKinds> line_texts{};  // the text of each line kind
std::array<bool, kLineKinds> line_touched{};                // to be drawn

}  // namespace

const char* message_text(int id) {
  for (const MessageText& m : kMessages) {
    if (m.id == id) return m.text;
  }
  return "";
}

void show_message_with(int a, const char* s) { standin_note("message " + std::to_string(a) + " " + s); }

void install_handlers() { break_handler_install(); }
void remove_handlers() { break_handler_remove(); }
void clear_key_prefix() {}

int get_input(int) {
  const KeyCode k = wait_key();
  if (k >= 32 && k < 256) return k;
  if (k > 0 && k < 32) return -settings.key_map[k - 1];
  if (k >= KEYCODE_EXTENDED && k < KEYCODE_EXTENDED + 256) return -settings.key_map[32 + (k - KEYCODE_EXTENDED)];
  return 0;
}

KeyCode wait_key() { return bios_wait_key(); }

void init_menus() {}

void set_line_text(int kind, const char* text) {
  std::strncpy(line_texts[kind].data(), text, 80);
  line_texts[kind][80] = '\0';
}

void touch_line(int kind) { line_touched[kind] = true; }

int redraw_lines() {
  for (int kind = 0; kind < kLineKinds; ++kind) {
    const int row = settings.line_rows[kind];
    if (!line_touched[kind] || kind == LINE_MESSAGE || row >= settings.reserved_rows) continue;
    move_cursor(0, row);
    set_attribute(colour_table[kind]);
    for (const char* c = line_texts[kind].data(); *c != '\0'; ++c) put_char(static_cast<unsigned char>(*c));
    clear_to_eol();
    line_touched[kind] = false;
  }
  set_attribute(colour_table[COL_TEXT]);
  return 1;
}

void build_ruler() {}
void type_char(int) {}

int dispatch_low(int code) {
  keymap_guard();
  switch (code) {
    case CMD_SAVE_ALL:
    case CMD_SAVE_EXIT:
    case CMD_EXIT:
      exit_editor(code, EXIT_TO_DOS);
      return 1;
    case CMD_CONFIGURE:
      exit_editor(code, EXIT_FOR_CONFIGURE);
      return 1;
    case CMD_MAKE:
      exit_editor(code, EXIT_FOR_MAKE);
      return 1;
    default:
      return 0;
  }
}

int dispatch_high(int) { return 1; }

void close_key_logs() {}

}  // namespace nib
