/*
 * Paints the screen from the settings record and the view, keeping no state of its own, so an edit
 * shows at the next draw_screen. The kind of a page's first field decides the layout: the key
 * list, plain rows, or colour rows with the preview beside them. Later writes cover earlier ones,
 * so the order of the drawing calls matters.
 */
#include "nib/qconfig/pages.h"

#include <string>

#include "nib/qconfig/draw.h"
#include "nib/qconfig/key_page.h"
#include "nib/screen/display.h"

namespace nib::qconfig {

namespace {

constexpr int kLabelCol = 2;
constexpr int kLabelWidth = 26;
// The line edit in qconfig_ui.cpp opens at column 29 by number, so the two must change together.
constexpr int kValueCol = 29;
constexpr int kPreviewCol = 43;
constexpr int kPreviewWidth = 36;

// The low byte is the attribute, background in its high four bits and text colour in its low four;
// the rest of the 16-bit slot is masked off.
int attr_of(const Settings& s, ColourSlot slot) { return s.colours[static_cast<std::size_t>(slot)] & 0xFF; }

void draw_tabs(const View& view) {
  text_at(1, 0, kAttrNormal, "", kScreenCols);
  int col = 1;
  const auto all = pages();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string tab = std::string(" ") + all[i].title + " ";
    text_at(1, col, static_cast<int>(i) == view.page ? kAttrChosen : kAttrNormal, tab);
    // One blank cell parts the tabs: a four-letter title makes a tab of 6 cells, so a first tab at
    // column 1 puts the second at 8.
    col += static_cast<int>(tab.size()) + 1;
  }
}

void draw_fields(const Page& page, const Settings& s, const View& view) {
  const bool colours = page.fields.front().kind == Kind::colour;
  // view.top plays no part here: a page of fields has to fit in the 18 rows, as a field past them
  // is not drawn.
  for (int i = 0; i < static_cast<int>(page.fields.size()) && i < kListRows; ++i) {
    const Field& f = page.fields[static_cast<std::size_t>(i)];
    const int row = kFirstRow + i;
    const int attr = i == view.item ? kAttrChosen : kAttrNormal;
    text_at(row, kLabelCol, attr, f.label, kLabelWidth);
    const std::string value = field_value(f, s);
    if (colours) {
      text_at(row, kValueCol, attr, value.substr(0, 3), 4);
      // The sample wears the slot's own attribute even on the chosen row, where the label and
      // value take the highlight.
      text_at(row, kValueCol + 4, attr_of(s, static_cast<ColourSlot>(f.index)), " Abc ");
    } else {
      text_at(row, kValueCol, attr, value, kScreenCols - kValueCol - 1);
    }
  }
}

}  // namespace

void draw_preview(const Settings& s, int top, int left) {
  const int w = kPreviewWidth;
  auto row = [&](int r, ColourSlot slot, std::string_view text) { text_at(top + r, left, attr_of(s, slot), text, w); };
  row(0, COL_MENUBAR, "       Move Edit Search Buffers");
  text_at(top, left, attr_of(s, COL_MENUBAR_SEL), " File ");
  row(1, COL_MENUBAR, " Load, save, leave the editor");
  row(2, COL_STATUS, " Line 12  Col 5  INSERT  HELLO.C");
  std::string ruler(static_cast<std::size_t>(w), static_cast<char>(s.ruler_char & 0xFF));
  // A step of zero would never end and a negative one would index before the string, hence the 8.
  // A tab width of 4 marks cells 0, 4, 8 and so on to 32.
  for (int c = 0; c < w; c += s.tab_width > 0 ? s.tab_width : 8) ruler[static_cast<std::size_t>(c)] = static_cast<char>(s.tab_char & 0xFF);
  row(3, COL_RULER, ruler);
  const char* lines[] = {"#include <stdio.h>", "", "int main(void)", "{", "  printf(\"hello\\n\");",
                         "  return 0;", "}", "", ""};
  for (int i = 0; i < 9; ++i) row(4 + i, COL_TEXT, lines[i]);
  // Covers the sample's printf line, index 4 of the text that starts at row 4, from just past its
  // two blanks of indent.
  text_at(top + 8, left + 2, attr_of(s, COL_BLOCK), "printf(\"hello\\n\");");
  // A pull-down box over the text, framed with the box characters.
  const auto& b = s.box_chars;
  const int bl = left + 18;
  const int bw = 16;
  text_at(top + 5, bl, attr_of(s, COL_MENUBOX), std::string(1, static_cast<char>(b[0])) +
                                                     std::string(bw - 2, static_cast<char>(b[1])) +
                                                     std::string(1, static_cast<char>(b[2])));
  const char* items[] = {" Save         ", " Edit         ", " Write        "};
  for (int i = 0; i < 3; ++i) {
    text_at(top + 6 + i, bl, attr_of(s, COL_MENUBOX), std::string(1, static_cast<char>(b[3])));
    // Each item is 14 characters, bw - 2, and so fills the box between its sides. It goes down
    // before the hot letter, which overwrites its second cell.
    text_at(top + 6 + i, bl + 1, attr_of(s, i == 1 ? COL_MENUITEM_SEL : COL_MENUITEM), items[i], bw - 2);
    text_at(top + 6 + i, bl + 2, attr_of(s, COL_MENUBOX), items[i] + 1, 1);  // the hot letter
    text_at(top + 6 + i, bl + bw - 1, attr_of(s, COL_MENUBOX), std::string(1, static_cast<char>(b[4])));
  }
  text_at(top + 9, bl, attr_of(s, COL_MENUBOX), std::string(1, static_cast<char>(b[5])) +
                                                     std::string(bw - 2, static_cast<char>(b[6])) +
                                                     std::string(1, static_cast<char>(b[7])));
  row(13, COL_MESSAGE, " String not found");
  row(14, COL_PROMPT, " String to search for: main");
  text_at(top + 14, left + 28, attr_of(s, COL_CURSOR_INS), " ");
  row(15, COL_ERRORBOX, " Write error - disk may be full");
  row(16, COL_COMPILE, " \"HELLO.C\", line 5: Syntax error");
  row(17, COL_HELP, " Help: F1 shows the page of a command");
}

void draw_screen(const CfgFile& file, const View& view, std::string_view note) {
  text_at(0, 0, kAttrTitle, " QCONFIG - settings of the editor: " + file.shown_path, kScreenCols);
  draw_tabs(view);
  // The lists stop at their last row without blanking the rest, so what a longer page left behind
  // must be cleared before the new one is drawn.
  clear_rows(2, kHelpRow);
  const Page& page = pages()[static_cast<std::size_t>(view.page)];
  const Kind kind = page.fields.front().kind;
  if (kind == Kind::key_map) {
    draw_key_list(file.settings, view);
  } else {
    draw_fields(page, file.settings, view);
    if (kind == Kind::colour) draw_preview(file.settings, kFirstRow, kPreviewCol);
  }
  // The key page is one field; its rows are keys.
  const Field& f = page.fields[static_cast<std::size_t>(kind == Kind::key_map ? 0 : view.item)];
  text_at(kHelpRow, 0, kAttrNormal, std::string(" ") + f.help, kScreenCols);
  text_at(kNoteRow, 0, kAttrNote, std::string(" ") + std::string(note), kScreenCols);
  const char* keys = kind == Kind::colour
                         ? " Tab page  Left/Right colour  PgUp/PgDn background  F2 save  Esc quit"
                         : " Tab page  Up/Down choose  Enter change  F2 save  Esc quit";
  text_at(kKeysRow, 0, kAttrTitle, keys, kScreenCols);
  hide_cursor();
}

}  // namespace nib::qconfig
