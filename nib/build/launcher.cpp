#include "nib/build/launcher.h"

#include <cstdint>

#include "nib/base/launcher_area.h"
#include "nib/platform/console.h"
#include "nib/platform/dos.h"
#include "nib/platform/shared_area.h"
#include "nib/screen/message.h"

namespace nib {
namespace {

SharedArea area;                          // the mapping of the launcher's area
std::uint8_t* launcher_area = nullptr;    // its bytes, or null: no launcher

// The area's bytes, or null when there is no launcher. An area whose file
// has been cut short since it was mapped counts as none from then on:
// touching it would stop the editor (SIGBUS).
std::uint8_t* usable_area() {
  if (launcher_area != nullptr && !area.intact()) {
    area.close();
    launcher_area = nullptr;
  }
  return launcher_area;
}

// 0 when the command was written; -1 after message 91 or 54.
int put_command(const char* const* strings, int count) {
  if (usable_area() == nullptr) {
    show_error(MSG_NO_LAUNCHER);
    return -1;
  }
  if (!area_put_command(launcher_area, area.size(), strings, count)) {
    show_error(MSG_EXECUTE_FAILURE);
    return -1;
  }
  return 0;
}

}  // namespace

void launcher_check() {
  launcher_area = nullptr;
  const char* location = dos_getenv("NIB_LAUNCHER");
  if (location == nullptr || !area.open(location, kLauncherAreaBytes) ||
      !area_is_launcher(area.bytes(), area.size())) {
    area.close();
    return;
  }
  launcher_area = area.bytes();
  std::uint8_t& status = launcher_area[LAUNCHER_STATUS_AT];
  if (status == LAUNCHER_RUN) {
    status = LAUNCHER_IDLE;  // a request the launcher left is dropped
  } else if (status == LAUNCHER_FAILED) {
    status = LAUNCHER_IDLE;
    console_write("\nError detected: Press a key to return to NIB");
    console_wait_key();
  }
  if (status == LAUNCHER_IDLE) launcher_area[LAUNCHER_COMMAND_AT] = 0;
}

int launcher_present() { return usable_area() != nullptr; }

int launcher_request(int message_id, const char* args) {
  const char* strings[] = {message_text(message_id), args};
  if (put_command(strings, 2) != 0) return -1;
  launcher_area[LAUNCHER_STATUS_AT] = LAUNCHER_RUN;
  return 0;
}

void launcher_withdraw() {
  if (usable_area() == nullptr) return;
  launcher_area[LAUNCHER_STATUS_AT] = LAUNCHER_IDLE;
  launcher_area[LAUNCHER_COMMAND_AT] = 0;
}

int launcher_write_command(const char* const* strings, int count) { return put_command(strings, count); }

}  // namespace nib
