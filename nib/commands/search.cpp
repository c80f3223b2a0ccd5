// STAND-IN: see search.h.
#include "nib/commands/search.h"

#include <string>

#include "nib/text/text_store.h"

namespace nib {

std::int16_t last_replacement_len = 0;

namespace {
std::string last_replacement;  // the text the last replacement inserted
}  // namespace

int undo_replacement_check() {
  if (last_replacement_len == 0) return 0;
  std::string here(static_cast<std::size_t>(last_replacement_len), '\0');
  if (text_copy(last_replacement_len, here.data()) != last_replacement_len || here != last_replacement) return 0;
  return last_replacement_len;
}

void search_standin_replaced(const char* text) {
  last_replacement = text;
  last_replacement_len = static_cast<std::int16_t>(last_replacement.size());
}

}  // namespace nib
