// Drawing qconfig's screen: the title and page tabs, a page of fields, the
// colour page's preview of the editor, and the lines at the bottom.
#pragma once

#include <string_view>

#include "nib/qconfig/cfg_image.h"
#include "nib/qconfig/fields.h"

namespace nib::qconfig {

// Where the user is: the page, the chosen row, and the first row shown.
struct View {
  int page = 0;
  int item = 0;
  int top = 0;
};

// Rows a page's list may use.
constexpr int kListRows = 18;

// The whole screen but the key page's list: title, tabs, the page's fields
// (with the preview on the colour page), the help of the chosen field, the
// note and the keys.
void draw_screen(const CfgFile& file, const View& view, std::string_view note);

// The editor's screen in miniature, drawn in the record's colours, in the
// rectangle from row `top`, column `left`, 36 columns by 18 rows.
void draw_preview(const Settings& s, int top, int left);

}  // namespace nib::qconfig
