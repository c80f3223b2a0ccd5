/*
 * Runs the program's key loop: draw the screen, wait for a key, clear the note and hand the key to
 * on_key, until leave sets done. on_key takes the keys the pages share and passes the rest to the
 * handler for the page's kind. Edits go straight into the file's settings record; writing it out
 * is left to save. The chooser, the line edit and the prompts read keys themselves, so those keys
 * do not reach on_key.
 */
#include "nib/qconfig/qconfig_ui.h"

#include <algorithm>
#include <string>

#include "nib/base/key_map.h"
#include "nib/base/message_table.h"
#include "nib/config/settings_check.h"
#include "nib/menus/key_names.h"
#include "nib/qconfig/draw.h"
#include "nib/qconfig/keys.h"
#include "nib/qconfig/key_page.h"
#include "nib/qconfig/line_edit.h"
#include "nib/qconfig/pages.h"
#include "nib/screen/display.h"

namespace nib::qconfig {

namespace {
// Holds the file by reference, so the caller's CfgFile changes as the user edits, also when they
// leave without saving.
struct Session {
  CfgFile& file;
  View view;
  std::string note;
  bool done = false;
};

const Page& page_of(const Session& s) { return pages()[static_cast<std::size_t>(s.view.page)]; }
Kind page_kind(const Session& s) { return page_of(s).fields.front().kind; }

int item_count(const Session& s) {
  if (page_kind(s) == Kind::key_map) return static_cast<int>(key_rows(s.file.settings).size());
  return static_cast<int>(page_of(s).fields.size());
}

void move_item(Session& s, int to) {
  // Needs at least one item, since clamp requires its low bound not to exceed the high one. The
  // window moves no further than it must: item 20 with top 0 gives top 3.
  s.view.item = std::clamp(to, 0, item_count(s) - 1);
  if (s.view.item < s.view.top) s.view.top = s.view.item;
  if (s.view.item >= s.view.top + kListRows) s.view.top = s.view.item - kListRows + 1;
}

void save(Session& s) {
  const int failure = save_cfg(s.file);
  s.note = failure == 0 ? "Saved to " + s.file.shown_path : std::string(message_text(failure));
}

// Esc with changes unsaved: y saves and leaves, n leaves, anything else
// goes back.
void leave(Session& s) {
  if (!cfg_modified(s.file)) {
    s.done = true;
    return;
  }
  s.note = "Save the changes?  Y: save and leave  N: leave without saving  Esc: go back";
  draw_screen(s.file, s.view, s.note);
  const KeyCode k = bios_wait_key();
  s.note.clear();
  if (k == 'y' || k == 'Y') {
    save(s);
    // If the record still counts as modified after the save, the loop goes on and shows the
    // message save put in the note.
    s.done = cfg_modified(s.file) == false;
  } else if (k == 'n' || k == 'N') {
    s.done = true;
  }
}

// A step of the foreground (dfg) or the background (dbg) of a colour slot;
// a value that would hide the text of a slot that must show is stepped over.
void step_colour(Session& s, int dfg, int dbg) {
  const Field& f = page_of(s).fields[static_cast<std::size_t>(s.view.item)];
  auto& a = s.file.settings.colours[static_cast<std::size_t>(f.index)];
  // A refused value stays in the slot for the second try, which steps on from it: going up from 5,
  // with 6 refused, gives 7.
  for (int tries = 0; tries < 2; ++tries) {
    // Adding 16 keeps the sum from going negative, where % would give a negative result: 0 with a
    // step of -1 becomes 15.
    const int fg = ((a & 0x0F) + dfg + 16) % 16;
    const int bg = ((a >> 4 & 0x0F) + dbg + 16) % 16;
    a = static_cast<std::uint16_t>(bg << 4 | fg);
    if (colours_ok(s.file.settings)) return;
  }
}

void bind(Session& s, int entry) {
  const std::string name = key_name(entry);
  const int code = choose_command(s.file.settings.key_map[static_cast<std::size_t>(entry)]);
  if (code < 0) return;
  s.file.settings.key_map[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(code);
  // Worked out again after the store, because binding can bring an entry into the list and move
  // the rows after it.
  const std::vector<int> rows = key_rows(s.file.settings);
  const auto at = std::find(rows.begin(), rows.end(), entry);
  if (at != rows.end()) move_item(s, static_cast<int>(at - rows.begin()));
  s.note = code == 0 ? name + " is not bound now" : name + " now runs " + std::to_string(code);
}

void key_page_key(Session& s, KeyCode k) {
  const std::vector<int> rows = key_rows(s.file.settings);
  const int entry = rows[static_cast<std::size_t>(s.view.item)];
  if (k == kEnter) {
    bind(s, entry);
  } else if (k == KEYCODE_DEL) {
    s.file.settings.key_map[static_cast<std::size_t>(entry)] = 0;
    s.note = std::string(key_name(entry)) + " is not bound now";
  } else if (k == kF3) {
    s.note = "Press the key to bind";
    // The main loop cannot draw while this waits for a key, so the prompt is painted here.
    draw_screen(s.file, s.view, s.note);
    const int pressed = keymap_index(bios_wait_key());
    s.note.clear();
    if (pressed < 0) {
      s.note = "That key types itself: it cannot be bound";
      return;
    }
    // The pressed key may have no row yet, being an unbound '<' entry; the choice then stays put
    // until bind stores a command.
    const auto at = std::find(rows.begin(), rows.end(), pressed);
    if (at != rows.end()) move_item(s, static_cast<int>(at - rows.begin()));
    draw_screen(s.file, s.view, s.note);
    bind(s, pressed);
  } else if (k > 0) {
    beep();
  }
}

void field_key(Session& s, KeyCode k) {
  const Field& f = page_of(s).fields[static_cast<std::size_t>(s.view.item)];
  if (f.kind == Kind::colour) {
    if (k == KEYCODE_LEFT) return step_colour(s, -1, 0);
    if (k == KEYCODE_RIGHT) return step_colour(s, 1, 0);
    if (k == KEYCODE_PGUP) return step_colour(s, 0, 1);
    if (k == KEYCODE_PGDN) return step_colour(s, 0, -1);
  }
  if (k != kEnter && k != kSpace) {
    if (k > 0) beep();
    return;
  }
  if (f.kind == Kind::flag || f.kind == Kind::tall) {
    toggle_field(f, s.file.settings);
    return;
  }
  if (f.kind == Kind::colour) {
    s.note = "Left/Right change the colour of the text, PgUp/PgDn that of its background";
    return;
  }
  std::string typed = field_input(f, s.file.settings);
  const int width = kScreenCols - 29 - 1;
  // A text field's size counts the NUL, so one of 64 bytes takes 63 characters.
  const int max = f.kind == Kind::text ? f.size - 1 : 8;
  if (!line_edit(kFirstRow + s.view.item - s.view.top, 29, width, max, &typed)) return;
  s.note = set_field(f, s.file.settings, typed);
}

void on_key(Session& s, KeyCode k) {
  const int pages_n = static_cast<int>(pages().size());
  if (k == kTab || k == KEYCODE_SHIFT_TAB) {
    // Adding pages_n - 1 steps back without going negative: with 5 pages, 0 goes to 4. The new
    // View starts at the top, as a row of one page means nothing on another.
    s.view = View{(s.view.page + (k == kTab ? 1 : pages_n - 1)) % pages_n, 0, 0};
  } else if (k == kF2) {
    save(s);
  } else if (k == kEsc || k == kF10 || k == kBreak) {
    leave(s);
  } else if (k == KEYCODE_UP) {
    move_item(s, s.view.item - 1);
  } else if (k == KEYCODE_DOWN) {
    move_item(s, s.view.item + 1);
  } else if (k == KEYCODE_HOME) {
    move_item(s, 0);
  } else if (k == KEYCODE_END) {
    move_item(s, item_count(s) - 1);
  } else if (page_kind(s) == Kind::key_map) {
    // PgUp and PgDn are not among the shared keys above, because on the colour page they step the
    // background.
    if (k == KEYCODE_PGUP) move_item(s, s.view.item - kListRows);
    else if (k == KEYCODE_PGDN) move_item(s, s.view.item + kListRows);
    else key_page_key(s, k);
  } else {
    field_key(s, k);
  }
}

}  // namespace

void run_qconfig(CfgFile& file) {
  Session s{file, View{}, file.existed ? "" : "No settings file yet: F2 writes " + file.shown_path};
  while (!s.done) {
    draw_screen(s.file, s.view, s.note);
    const KeyCode k = bios_wait_key();
    // Cleared before the key is handled, so that a note the handler sets is there for the next
    // draw.
    s.note.clear();
    on_key(s, k);
  }
}

}  // namespace nib::qconfig
