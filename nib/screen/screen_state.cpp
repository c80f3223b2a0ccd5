#include "nib/screen/screen_state.h"

namespace nib {
ScreenState screen;
}  // namespace nib
