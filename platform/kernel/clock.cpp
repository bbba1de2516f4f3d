// The device clock and the calendar conversions in the device's time zone.
#include "kernel/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace device {
namespace {

int64_t hostUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: the proleptic Gregorian date of a day counted from 1970-01-01.
void civilFromDays(int64_t days, int64_t* y, unsigned* m, unsigned* d) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

// Zone changes move this on, so a remembered local time is not used across one.
std::atomic<unsigned> zoneGeneration{0};

SYSTEMTIME fromFields(const std::tm& t, int ms) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(t.tm_year + 1900);
  st.wMonth = static_cast<WORD>(t.tm_mon + 1);
  st.wDay = static_cast<WORD>(t.tm_mday);
  st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  st.wHour = static_cast<WORD>(t.tm_hour);
  st.wMinute = static_cast<WORD>(t.tm_min);
  st.wSecond = static_cast<WORD>(t.tm_sec);
  st.wMilliseconds = static_cast<WORD>(ms);
  return st;
}

constexpr int64_t kMsPerDay = 86400000;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

Clock::Clock(Mode mode) : mode_(mode) {
  manualUtcMs_ = hostUtcMs();
  bootUtcMs_ = manualUtcMs_;
}

int64_t Clock::nowUtcMs() const {
  return mode_ == Mode::Manual ? manualUtcMs_ : hostUtcMs() + realOffsetMs_;
}

SYSTEMTIME Clock::systemTime() const { return utcMsToSystemTime(nowUtcMs()); }
SYSTEMTIME Clock::localTime() const { return utcMsToLocal(nowUtcMs()); }

DWORD Clock::tickCount() const { return static_cast<DWORD>(nowUtcMs() - bootUtcMs_); }

void Clock::setLocal(const SYSTEMTIME& local) { setUtcMs(localToUtcMs(local)); }

void Clock::setUtcMs(int64_t utcMs) {
  // Setting the time does not restart the tick count, as on the device.
  int64_t now = nowUtcMs();
  mode_ = Mode::Manual;
  manualUtcMs_ = utcMs;
  bootUtcMs_ += utcMs - now;
}

void Clock::shiftTo(int64_t utcMs) {
  if (mode_ == Mode::Manual) {
    setUtcMs(utcMs);
    return;
  }
  int64_t now = nowUtcMs();
  realOffsetMs_ += utcMs - now;
  bootUtcMs_ += utcMs - now;
}

void Clock::advanceTo(int64_t utcMs) {
  if (mode_ == Mode::Manual) {
    if (utcMs > manualUtcMs_) manualUtcMs_ = utcMs;
  }
}

void setTimeZone(const std::string& zone) {
  // An empty zone keeps the host's TZ, the device default.
  if (!zone.empty()) setenv("TZ", zone.c_str(), 1);
  tzset();
  ++zoneGeneration;
}

int64_t localToUtcMs(const SYSTEMTIME& local) {
  std::tm t{};
  t.tm_year = local.wYear - 1900;
  t.tm_mon = local.wMonth - 1;
  t.tm_mday = local.wDay;
  t.tm_hour = local.wHour;
  t.tm_min = local.wMinute;
  t.tm_sec = local.wSecond;
  t.tm_isdst = -1;
  time_t seconds = mktime(&t);
  return static_cast<int64_t>(seconds) * 1000 + local.wMilliseconds;
}

SYSTEMTIME utcMsToLocal(int64_t utcMs) {
  // The clock is read many times within one second (every GetLocalTime of a drawing): the zone's answer for
  // the last second asked is kept.
  thread_local time_t lastSeconds = 0;
  thread_local unsigned lastGeneration = ~0u;
  thread_local std::tm last{};
  time_t seconds = static_cast<time_t>(floorDiv(utcMs, 1000));
  if (seconds != lastSeconds || lastGeneration != zoneGeneration) {
    localtime_r(&seconds, &last);
    lastSeconds = seconds;
    lastGeneration = zoneGeneration;
  }
  return fromFields(last, static_cast<int>(utcMs - static_cast<int64_t>(seconds) * 1000));
}

SYSTEMTIME dayToSystemTime(int64_t days, unsigned seconds) {
  // The time of day in 32 bits: an OLE date read for every row found needs no 64-bit millisecond arithmetic.
  int64_t year;
  unsigned month, day;
  civilFromDays(days, &year, &month, &day);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  st.wHour = static_cast<WORD>(seconds / 3600);
  st.wMinute = static_cast<WORD>(seconds / 60 % 60);
  st.wSecond = static_cast<WORD>(seconds % 60);
  return st;
}

SYSTEMTIME utcMsToSystemTime(int64_t utcMs) {
  const int64_t days = floorDiv(utcMs, kMsPerDay);
  const int64_t ms = utcMs - days * kMsPerDay;
  SYSTEMTIME st = dayToSystemTime(days, static_cast<unsigned>(ms / 1000));
  st.wMilliseconds = static_cast<WORD>(ms % 1000);
  return st;
}

int64_t systemTimeToUtcMs(const SYSTEMTIME& utc) {
  int64_t days = daysFromCivil(utc.wYear, utc.wMonth, utc.wDay);
  return ((days * 24 + utc.wHour) * 60 + utc.wMinute) * 60000 + utc.wSecond * 1000 + utc.wMilliseconds;
}

int dayOfWeek(int year, int month, int day) {
  int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

int daysInMonth(int year, int month) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : lengths[month - 1];
}

bool isValidDate(int year, int month, int day) {
  return year >= 1601 && year <= 30827 && day >= 1 && day <= daysInMonth(year, month);
}

}  // namespace device
