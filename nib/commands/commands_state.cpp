#include "nib/commands/commands_state.h"

namespace nib {
CommandsState commands_state;
}  // namespace nib
