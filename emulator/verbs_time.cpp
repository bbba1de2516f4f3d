// Clock verbs: setting the device's local time and moving it forward with timers firing.
#include "kernel/device.h"
#include "script.h"
#include "user/input.h"
#include "verbs.h"

namespace emulator {

bool verbClock(Script&, const Args& args, std::string* error) {
  auto local = parseDateTime(args.text("DATE"), args.text("TIME"), error);
  if (!local) return false;
  device::clock().setLocal(*local);
  return true;
}

bool verbAdvance(Script&, const Args& args, std::string*) {
  user::advanceClock(args.duration("DURATION"));
  return true;
}

}  // namespace emulator
