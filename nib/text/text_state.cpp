#include "nib/text/text_state.h"

namespace nib {
TextState text_state;
}  // namespace nib
