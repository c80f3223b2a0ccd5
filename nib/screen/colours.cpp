// The colour table in use and the fixed table of a monochrome display.
#include "nib/screen/colours.h"

#include "nib/screen/display.h"

namespace nib {

constexpr std::array<std::uint16_t, kColourSlots> kMonochromeColours = {
    0x07,  // COL_MENUBAR
    0x0F,  // COL_MENUBOX
    0x09,  // COL_STATUS
    0x70,  // COL_MESSAGE
    0x00,  // COL_PROMPT
    0x70,  // COL_RULER
    0x07,  // COL_ERRORBOX
    0x07,  // COL_COMPILE
    0x07,  // COL_TEXT
    0x70,  // COL_BLOCK
    0x70,  // COL_HELP
    0x70,  // COL_MENUBAR_SEL
    0x01,  // COL_CURSOR_OVR
    0xF0,  // COL_CURSOR_INS
    0x07,  // COL_MENUITEM
    0x70,  // COL_MENUITEM_SEL
};

const std::uint16_t* colour_table = settings.colours.data();

void choose_colour_table() {
  colour_table = display.monochrome ? kMonochromeColours.data() : settings.colours.data();
}

int colour(int slot) {
  if (slot < 0 || slot >= kColourSlots) return 7;
  return colour_table[slot] & 0xFF;
}

void clear_screen() {
  set_attribute(colour(COL_TEXT));
  for (int row = 0; row <= settings.screen_last_row; ++row) {
    move_cursor(0, row);
    clear_to_eol();
  }
}

}  // namespace nib
