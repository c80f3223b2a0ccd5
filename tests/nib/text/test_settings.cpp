// The live settings record for test programs, with the defaults the text
// window relies on. Weak, so that the editor's own record wins wherever a
// test also links the settings file code.
#include "nib/base/settings.h"

namespace nib {

namespace {
constexpr Settings test_defaults() {
  Settings s{};
  s.tab_width = 8;
  s.page_lines = 10;
  s.scroll_limit = 10;
  s.hscroll_step = 16;
  s.tab_char = ' ';
  s.eol_char = ' ';
  s.eot_char = ' ';
  s.ruler_char = 0xCD;
  s.redraw_chunk = 1;
  s.show_block = 1;
  s.reserved_rows = 2;
  s.video_mode = 3;
  s.screen_last_row = 24;
  s.screen_last_col = 79;
  return s;
}
}  // namespace

__attribute__((weak)) Settings settings = test_defaults();

}  // namespace nib
