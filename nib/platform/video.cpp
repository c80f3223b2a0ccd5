/*
 * Holds the pointer that selects the active backend, the terminal until it is replaced.
 */
#include "nib/platform/video.h"

namespace nib {

namespace {
const VideoBackend* current = &terminal_video;
}

const VideoBackend* video_backend() { return current; }
void video_use(const VideoBackend* backend) { current = backend; }

}  // namespace nib
