/*
 * Turns the key map into a list of rows and lets the user pick a command for an entry. key_rows
 * ties each row to its key map index, so the drawing here and the row arithmetic in qconfig_ui.cpp
 * must both go through it. choose_command runs its own loop of drawing and key waits and only
 * returns a code; storing it is left to the caller.
 */
#include "nib/qconfig/key_page.h"

#include <algorithm>
#include <string>

#include "nib/base/key_map.h"
#include "nib/menus/key_names.h"
#include "nib/platform/ascii.h"
#include "nib/qconfig/command_names.h"
#include "nib/qconfig/draw.h"
#include "nib/qconfig/keys.h"
#include "nib/screen/display.h"

namespace nib::qconfig {

namespace {

constexpr int kNameWidth = 14;
constexpr int kBoxLeft = 30;
constexpr int kBoxWidth = 40;

// Right-aligns the code in four columns: 27 becomes two blanks, 27, two blanks and the label. The
// count 4 - t.size() is unsigned, so a code must have at most four characters.
std::string code_text(int code) {
  if (code == 0) return command_label(0);
  std::string t = std::to_string(code);
  t.insert(0, 4 - t.size(), ' ');
  return t + "  " + command_label(code);
}

// Only the label is lowered here; `typed` must come in lower case, as choose_command builds it.
bool holds(const std::string& label, const std::string& typed) {
  std::string l = label;
  for (char& c : l) c = ascii_lower(c);
  return l.find(typed) != std::string::npos;
}

}  // namespace

std::vector<int> key_rows(const Settings& s) {
  std::vector<int> rows;
  for (int i = 0; i < kKeyMapSize; ++i) {
    const char* name = key_name(i);
    if (name == nullptr) continue;
    // An entry whose name starts with '<' has a row only while it is bound, so row numbers shift
    // as bindings change and must not be kept across a change.
    if (name[0] != '<' || s.key_map[static_cast<std::size_t>(i)] != 0) rows.push_back(i);
  }
  return rows;
}

void draw_key_list(const Settings& s, const View& view) {
  const std::vector<int> rows = key_rows(s);
  for (int r = 0; r < kListRows; ++r) {
    const int i = view.top + r;
    if (i >= static_cast<int>(rows.size())) break;
    const int entry = rows[static_cast<std::size_t>(i)];
    const int attr = i == view.item ? kAttrChosen : kAttrNormal;
    text_at(kFirstRow + r, 2, attr, key_name(entry), kNameWidth);
    text_at(kFirstRow + r, 2 + kNameWidth, attr, code_text(s.key_map[static_cast<std::size_t>(entry)]), 40);
  }
}

int choose_command(int current) {
  const std::vector<int>& codes = bindable_codes();
  int at = static_cast<int>(std::find(codes.begin(), codes.end(), current) - codes.begin());
  if (at >= static_cast<int>(codes.size())) at = 0;
  int top = 0;
  std::string typed;
  const int n = static_cast<int>(codes.size());
  // The title and the key line take two of the 18 rows, leaving 16 for commands.
  const int rows = kListRows - 2;
  for (;;) {
    if (at < top) top = at;
    if (at >= top + rows) top = at - rows + 1;
    text_at(kFirstRow, kBoxLeft, kAttrTitle, " Command  (type to find: " + typed + ")", kBoxWidth);
    for (int r = 0; r < rows; ++r) {
      const int i = top + r;
      const std::string t = i < n ? code_text(codes[static_cast<std::size_t>(i)]) : "";
      text_at(kFirstRow + 1 + r, kBoxLeft, i == at ? kAttrChosen : kAttrTitle, " " + t, kBoxWidth);
    }
    text_at(kFirstRow + 1 + rows, kBoxLeft, kAttrTitle, " Enter: bind   Esc: leave as it is", kBoxWidth);
    hide_cursor();
    const KeyCode k = bios_wait_key();
    if (k == kEnter) return codes[static_cast<std::size_t>(at)];
    if (k == kEsc || k == kBreak) return -1;
    if (k == KEYCODE_UP) at = std::max(0, at - 1);
    else if (k == KEYCODE_DOWN) at = std::min(n - 1, at + 1);
    else if (k == KEYCODE_PGUP) at = std::max(0, at - rows);
    else if (k == KEYCODE_PGDN) at = std::min(n - 1, at + rows);
    else if (k == KEYCODE_HOME) at = 0;
    else if (k == KEYCODE_END) at = n - 1;
    else if (k == kBksp) {
      if (!typed.empty()) typed.pop_back();
    } else if (k >= 32 && k < 127) {
      typed += ascii_lower(static_cast<char>(k));
      // The first name from the chosen one on that holds what was typed.
      int found = -1;
      // Starts at the chosen command itself, so a longer word stays on it while it still matches,
      // then wraps: with n 10 and at 8 the order is 8, 9, 0, 1.
      for (int d = 0; d < n && found < 0; ++d) {
        const int i = (at + d) % n;
        if (holds(command_label(codes[static_cast<std::size_t>(i)]), typed)) found = i;
      }
      if (found >= 0) at = found;
      else {
        // Dropping the letter keeps `typed` a text that some command holds.
        typed.pop_back();
        beep();
      }
    } else if (k > 0) {
      beep();
    }
  }
}

}  // namespace nib::qconfig
