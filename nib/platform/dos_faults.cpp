// Fault injection under the DOS file calls: per-call countdowns and a disk
// that fills up.
#include "nib/platform/dos_faults.h"

#include <array>

namespace nib {

namespace {

struct Countdown {
  int after = -1;  // successes still to come before failures; -1 = disarmed
  int times = 0;   // failures still to come once `after` reached 0
  int err = 0;     // host error to fail with
};

std::array<Countdown, static_cast<int>(DosCall::COUNT)> countdowns;
long long disk_room = -1;  // bytes that still fit; -1 = no limit

}  // namespace

void dos_fault(DosCall call, int after, int err, int times) {
  countdowns[static_cast<int>(call)] = Countdown{after, times, err};
}

void dos_fault_disk_space(long long bytes) { disk_room = bytes < 0 ? -1 : bytes; }

void dos_faults_clear() {
  countdowns.fill(Countdown{});
  disk_room = -1;
}

int dos_fault_take(DosCall call) {
  Countdown& c = countdowns[static_cast<int>(call)];
  if (c.after < 0) return 0;
  if (c.after > 0) {
    --c.after;
    return 0;
  }
  if (c.times <= 0) {
    c = Countdown{};
    return 0;
  }
  --c.times;
  return c.err;
}

unsigned dos_fault_room(unsigned wanted) {
  if (disk_room < 0) return wanted;
  unsigned fits = disk_room < wanted ? static_cast<unsigned>(disk_room) : wanted;
  disk_room -= fits;
  return fits;
}

}  // namespace nib
