// Asking for a file name, with the pick list for names holding wildcards.
#include <cstring>

#include "nib/files/file_io.h"
#include "nib/files/pick_list.h"
#include "nib/screen/line_input.h"

namespace nib {

int prompt_file_name(int message, char* input) {
  for (;;) {
    const int n = prompt_text(message, input, kFileInputBytes);
    if (n <= 0 || std::strpbrk(input, "*?") == nullptr) return n;
    const int chosen = pick_file(input);
    if (chosen > 0) return chosen;
  }
}

}  // namespace nib
