// STAND-IN: see search.h.
#include "nib/commands/search.h"

#include <string>

#include "nib/text/text_store.h"

namespace nib {

std::int16_t last_replacement_len = 0;
std::string last_replacement;

int undo_replacement_check() {
  if (last_replacement_len == 0) return 0;
  std::string here(static_cast<std::size_t>(last_replacement_len), '\0');
  if (text_copy(last_replacement_len, here.data()) != last_replacement_len || here != last_replacement) return 0;
  return last_replacement_len;
}

}  // namespace nib
