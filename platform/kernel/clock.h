// The device clock: real time in interactive use, manual (set, frozen, advanced) in tests and scenarios.
#pragma once
#include <cstdint>
#include <string>
#include "windef.h"
#include "winbase.h"

namespace device {

class Clock {
 public:
  enum class Mode { Real, Manual };

  explicit Clock(Mode mode);
  Mode mode() const { return mode_; }

  // Milliseconds since 1970-01-01 00:00 UTC, as the device sees it.
  int64_t nowUtcMs() const;
  SYSTEMTIME systemTime() const;
  SYSTEMTIME localTime() const;
  // Milliseconds since the device started (wraps as a DWORD does).
  DWORD tickCount() const;

  // Freezes the clock at a local time; from then on it moves only by advanceTo.
  void setLocal(const SYSTEMTIME& local);
  void setUtcMs(int64_t utcMs);
  // Sets the time without changing the mode: a real clock keeps running from there (the web screen's clock).
  void shiftTo(int64_t utcMs);
  // Moves a manual clock forward; a real clock cannot be moved back and ignores earlier targets.
  void advanceTo(int64_t utcMs);

 private:
  Mode mode_;
  int64_t manualUtcMs_ = 0;
  int64_t realOffsetMs_ = 0;     // device time minus host time, for the real clock
  int64_t bootUtcMs_ = 0;
};

// Calendar conversions in the device's time zone (set with setTimeZone; empty: the host's TZ).
void setTimeZone(const std::string& zone);
int64_t localToUtcMs(const SYSTEMTIME& local);
SYSTEMTIME utcMsToLocal(int64_t utcMs);
SYSTEMTIME utcMsToSystemTime(int64_t utcMs);
// The time SECONDS (0 to 86399) into day DAYS counted from 1970-01-01; its milliseconds are 0.
SYSTEMTIME dayToSystemTime(int64_t days, unsigned seconds);
int64_t systemTimeToUtcMs(const SYSTEMTIME& utc);
// Day of the week (0 Sunday) and validity of a calendar date.
int dayOfWeek(int year, int month, int day);
bool isValidDate(int year, int month, int day);
int daysInMonth(int year, int month);

}  // namespace device
