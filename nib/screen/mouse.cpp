#include "nib/screen/mouse.h"

// Until the mouse layer is built: no mouse.
namespace nib {
std::int16_t mouse_state = 0;
KeyCode mouse_poll() { return 0; }
}  // namespace nib
