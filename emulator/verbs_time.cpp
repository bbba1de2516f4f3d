// Clock verbs: setting the device's local time and moving it forward with timers firing; the host's stopwatch.
#include <chrono>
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

// The host's clock, not the device's: how long the lines since the last stopwatch line took to run and settle.
bool verbStopwatch(Script& script, const Args&, std::string*) {
  const auto now = std::chrono::steady_clock::now();
  auto& mark = script.stopwatchMark();
  const double elapsed = mark ? std::chrono::duration<double, std::milli>(now - *mark).count() : 0.0;
  char shown[48];
  std::snprintf(shown, sizeof shown, "stopwatch %.3f ms\n", elapsed);
  script.out() << shown;
  // Marked after printing, so the next reading leaves this line's own output out.
  mark = std::chrono::steady_clock::now();
  return true;
}

}  // namespace emulator
