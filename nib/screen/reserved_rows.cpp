// The line manager: which line kind owns each reserved row, the redraw pass
// over the rows whose owner's text changed, and the message row save area.
#include "nib/screen/reserved_rows.h"

#include <cstring>

#include "nib/base/edit_buffer.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/error_box.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/mouse.h"
#include "nib/screen/screen_state.h"

namespace nib {

std::array<std::array<char, kLineChars + 1>, kLineKinds> line_text{};
std::array<std::uint8_t, kRowSlots> row_owner = [] {
  std::array<std::uint8_t, kRowSlots> rows{};
  rows.fill(kNoOwner);
  return rows;
}();
std::array<std::uint16_t, kRowSlots> row_valid{};

const char kMenuBarText[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";
const char kTitleText[] = "NIB - Kestrum Editor - Version 3.00               Press Escape for command menu";
const char kVersionLabel[] = "NIB V3.00";

namespace {

constexpr int kStatusRightCol = 38;  // where the shared row's status part starts looking

std::array<std::uint16_t, kLineChars> message_save{};  // the cells a message covers
bool message_saved = false;                          // message_save holds them

// The configured row of `kind`, or kNoRow.
int kind_row(int kind) {
  if (kind < 0 || kind >= kLineKinds) return kNoRow;
  return settings.line_rows[kind];
}

// The reserved rows that exist on this screen.
int reserved_count() {
  int n = settings.reserved_rows;
  if (n > settings.screen_last_row + 1) n = settings.screen_last_row + 1;
  return n < 0 ? 0 : n;
}

// Clears the rest of the row when `written` did not reach its end.
void finish_row(int written) {
  if (written < settings.screen_last_col + 1) clear_to_eol();
}

// On the row shared by the menu help and the status line: the status text
// from its first non-blank character after column 38, in the status colour.
void draw_status_part(int row) {
  const char* status = line_text[LINE_STATUS].data();
  int col = kStatusRightCol;
  const int length = static_cast<int>(std::strlen(status));
  while (col < settings.screen_last_col && col < length && status[col] == ' ') ++col;
  if (col >= length) return;
  move_cursor(col, row);
  set_attribute(colour(COL_STATUS));
  draw_text(status + col);
}

// The bar's highlighted item, drawn again from the bar text `text` on `row`
// in the selected item's colour.
void highlight_bar_item(const char* text, int row) {
  const auto k = static_cast<std::size_t>(menu_view.current_item);
  if (k > kMenuViewItems || menu_view.item_len[k] == 0) return;
  char item[kLineChars + 1] = {};
  std::memcpy(item, text + menu_view.item_col[k], menu_view.item_len[k]);
  move_cursor(menu_view.item_col[k], row);
  set_attribute(colour(COL_MENUBAR_SEL));
  draw_text(item);
}

// Draws the text of `kind`, the owner of `row`, from column 0 of the row in
// the kind's colour.
void draw_row(int kind, int row, int shared_row) {
  const char* text = line_text[kind].data();
  switch (kind) {
    case LINE_MENUBAR:
      finish_row(draw_highlighted(text));
      if (menu_view.bar_active) highlight_bar_item(text, row);
      break;
    case LINE_MENUHELP:
      finish_row(draw_text(text));
      if (row == shared_row) draw_status_part(row);
      break;
    case LINE_STATUS:
      if (screen.status_enabled) finish_row(draw_highlighted(text));
      break;
    case LINE_MESSAGE:
      // The message goes on message_row; the reserved row itself stays.
      if (text[0] != '\0') {
        save_message_row();
        move_cursor(0, screen.message_row);
        finish_row(draw_text(text));
      } else {
        restore_message_row();
      }
      break;
    case LINE_PROMPT:
      finish_row(draw_text(text));
      if (screen.prompt_active) draw_prompt_cursor();
      break;
    default:
      finish_row(draw_text(text));
      break;
  }
}

}  // namespace

void init_reserved_rows() {
  for (auto& text : line_text) text.fill('\0');
  row_owner.fill(kNoOwner);
  row_valid.fill(0);
  screen.status_enabled = 1;
  message_saved = false;
  clear_error_box();
}

void set_line_text(int kind, const char* text) {
  if (kind < 0 || kind >= kLineKinds) return;
  std::strncpy(line_text[kind].data(), text, kLineChars);
  line_text[kind][kLineChars] = '\0';
}

void set_bar_text() { set_line_text(LINE_MENUBAR, screen.menubar_mode ? kMenuBarText : kTitleText); }

int claim_line(int kind) {
  const int row = kind_row(kind);
  if (row == kNoRow) return 0xFF00 | (kind & 0xFF);
  const int previous = row_owner[row];
  row_owner[row] = static_cast<std::uint8_t>(kind);
  row_valid[row] = 0;
  return previous << 8 | kind;
}

void release_line(int claim) {
  if (claim == -1) return;
  const int kind = claim & 0xFF;
  const int previous = (claim >> 8) & 0xFF;
  const int row = kind_row(kind);
  if (row == kNoRow) return;
  row_valid[row] = 0;
  // With nobody before it, the releasing kind keeps the row.
  if (previous != kNoOwner) row_owner[row] = static_cast<std::uint8_t>(previous);
}

void touch_line(int kind) {
  const int row = kind_row(kind);
  if (row == kNoRow) return;
  if (row_owner[row] == kNoOwner) row_owner[row] = static_cast<std::uint8_t>(kind);
  if (row_owner[row] == kind) row_valid[row] = 0;
}

void invalidate_reserved_rows() {
  for (int row = 0; row < reserved_count(); ++row) row_valid[row] = 0;
}

int redraw_lines() {
  if (screen.pending_key != 0) return 0;
  const bool was_shown = display.cursor_shown;
  bool drawing = false;
  auto start_drawing = [&] {
    if (!drawing) hide_cursor();
    drawing = true;
  };

  // The label stands beside the menu bar; a longer bar on the row (Ctrl K,
  // Ctrl Q) keeps its last items in view instead.
  const bool label_fits = row_owner[0] != LINE_MENUBAR || std::strlen(line_text[LINE_MENUBAR].data()) <= kVersionLabelCol;
  if (screen.menubar_mode && !screen.prompt_active && label_fits) {
    start_drawing();
    move_cursor(kVersionLabelCol, 0);
    set_attribute(colour(COL_MENUBAR));
    draw_text(kVersionLabel);
    set_attribute(colour(COL_TEXT));
  }
  if (error_box_pending()) {
    start_drawing();
    set_attribute(colour(COL_ERRORBOX));
    draw_error_box();
    set_attribute(colour(COL_TEXT));
  }
  const int status_row = kind_row(LINE_STATUS);
  const int shared_row = status_row != kNoRow && kind_row(LINE_MENUHELP) == status_row ? status_row : -1;

  int complete = 1;
  for (int row = 0; row < reserved_count(); ++row) {
    const int owner = row_owner[row];
    if (owner == kNoOwner || row_valid[row] != 0) continue;
    // A waiting key goes first; the rows left stay marked for the next pass.
    if (const KeyCode key = poll_typed_key()) {
      screen.pending_key = key;
      complete = 0;
      break;
    }
    start_drawing();
    move_cursor(0, row);
    set_attribute(colour(owner));
    draw_row(owner, row, shared_row);
    row_valid[row] = 1;
  }

  if (drawing) {
    set_attribute(colour(COL_TEXT));
    place_edit_cursor();
    if (was_shown) show_cursor();
  }
  return complete;
}

void save_message_row() {
  restore_message_row();
  save_box(message_save.data(), screen.message_row, 0, screen.message_row, kLineChars - 1);
  message_saved = true;
}

void restore_message_row() {
  if (!message_saved) return;
  restore_box(message_save.data(), screen.message_row, 0, screen.message_row, kLineChars - 1);
  message_saved = false;
}

void place_edit_cursor() { move_cursor(current_buffer.cursor_col, current_buffer.cursor_row); }

}  // namespace nib
