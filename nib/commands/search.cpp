// STAND-IN: see search.h.
#include "nib/commands/search.h"

#include <string>

#include "nib/text/text_store.h"

namespace nib {

int undo_replacement_check() {
  if (commands_state.last_replacement_len == 0) return 0;
  std::string here(static_cast<std::size_t>(commands_state.last_replacement_len), '\0');
  if (text_copy(commands_state.last_replacement_len, here.data()) != commands_state.last_replacement_len || here != commands_state.last_replacement) return 0;
  return commands_state.last_replacement_len;
}

}  // namespace nib
