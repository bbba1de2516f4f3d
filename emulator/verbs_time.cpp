// Clock verbs: setting the device's local time and moving it forward with timers firing.
#include <cstdio>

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

bool verbExpectClock(Script&, const Args& args, std::string* error) {
  auto wanted = parseDateTime(args.text("DATE"), args.text("TIME"), error);
  if (!wanted) return false;
  SYSTEMTIME now = device::clock().localTime();
  char shown[64];
  std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  if (now.wYear == wanted->wYear && now.wMonth == wanted->wMonth && now.wDay == wanted->wDay &&
      now.wHour == wanted->wHour && now.wMinute == wanted->wMinute && now.wSecond == wanted->wSecond)
    return true;
  *error = std::string("the device's local time is ") + shown;
  return false;
}

}  // namespace emulator
