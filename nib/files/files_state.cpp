#include "nib/files/files_state.h"

namespace nib {
FilesState files_state;
}  // namespace nib
