// STAND-IN until the Make and Debug commands are built: both requests answer
// "cancelled".
#include "nib/build/tool_requests.h"

namespace nib {

namespace {
int cancelled() { return -1; }
}  // namespace

ToolRequests tool_requests{cancelled, cancelled};

}  // namespace nib
