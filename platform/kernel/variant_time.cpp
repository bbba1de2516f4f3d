// OLE Automation dates: SYSTEMTIME <-> DATE (days since 1899-12-30, the time of day as the fraction).
#include <cmath>
#include <cstdint>

#include "kernel/clock.h"
#include "oleauto.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kSecondsPerDay = 86400;
// 1970-01-01 as a DATE, and the range OLE dates cover: 100-01-01 .. 9999-12-31.
constexpr int64_t kUnixEpochDate = 25569;
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
constexpr double kFirstDay = -657434.0;
constexpr double kDayAfterLast = 2958466.0;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// Milliseconds are ignored: a DATE resolves to the second, as OLE documents.
extern "C" INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime) {
  if (!lpSystemTime || !pvtime) return FALSE;
  const SYSTEMTIME& st = *lpSystemTime;
  if (st.wYear < kFirstYear || st.wYear > kLastYear || st.wDay < 1 || st.wDay > device::daysInMonth(st.wYear, st.wMonth) ||
      st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
    return FALSE;
  SYSTEMTIME midnight{};
  midnight.wYear = st.wYear;
  midnight.wMonth = st.wMonth;
  midnight.wDay = st.wDay;
  int64_t day = floorDiv(device::systemTimeToUtcMs(midnight), kMsPerDay) + kUnixEpochDate;
  double fraction = (st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / static_cast<double>(kSecondsPerDay);
  // Before 1899-12-30 the fraction still counts forward from that day's midnight: -1.25 is 12-29 06:00.
  *pvtime = day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
  return TRUE;
}

// Rounds to the nearest second, as OLE does; the result's milliseconds are 0.
extern "C" INT WINAPI VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime || !std::isfinite(vtime) || vtime <= kFirstDay - 1.0 || vtime >= kDayAfterLast) return FALSE;
  // In range the conversion truncates as trunc does, and the fraction of the day is exact; it is rounded half
  // away from zero, as llround would.
  int64_t day = static_cast<int64_t>(vtime);
  const double part = std::fabs(vtime - static_cast<double>(day)) * kSecondsPerDay;
  int64_t seconds = static_cast<int64_t>(part);
  if (part - static_cast<double>(seconds) >= 0.5) ++seconds;
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    ++day;
  }
  SYSTEMTIME st = device::dayToSystemTime(day - kUnixEpochDate, static_cast<unsigned>(seconds));
  if (st.wYear < kFirstYear || st.wYear > kLastYear) return FALSE;
  *lpSystemTime = st;
  return TRUE;
}
