// qconfig's screen: pages of settings chosen with Tab, a field chosen with
// Up and Down and changed with Enter (or the arrows, for colours), F2 to
// save, Esc to leave (asking about unsaved changes).
#pragma once

#include "nib/qconfig/cfg_image.h"

namespace nib::qconfig {

// Runs until the user leaves; the display is open.
void run_qconfig(CfgFile& file);

}  // namespace nib::qconfig
