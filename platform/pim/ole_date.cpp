// Calendar arithmetic for OLE dates: civil days from 1970 and back (proleptic Gregorian).
#include "pim/ole_date.h"

#include <cstdio>

#include "kernel/clock.h"

namespace pim {
namespace {

constexpr long kOleEpochFrom1970 = -25569;  // 1899-12-30 counted from 1970-01-01

long daysFromCivil(long y, long m, long d) {
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long z, int* year, int* month, int* day) {
  z += 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  *day = int(doy - (153 * mp + 2) / 5 + 1);
  *month = int(mp < 10 ? mp + 3 : mp - 9);
  *year = int(y + (*month <= 2));
}

}  // namespace

double makeDate(const DateParts& p) {
  long days = daysFromCivil(p.year, p.month, p.day) - kOleEpochFrom1970;
  return double(days) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

DateParts splitDate(double date) {
  if (!std::isfinite(date) || std::fabs(date) > 3.0e6) date = 0;  // not a date (years 100 to 9999 are within)
  long long seconds = std::llround(date * 86400.0);
  long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  long long rest = seconds - days * 86400;
  DateParts p;
  civilFromDays(long(days + kOleEpochFrom1970), &p.year, &p.month, &p.day);
  p.hour = int(rest / 3600);
  p.minute = int(rest / 60 % 60);
  p.second = int(rest % 60);
  return p;
}

std::string formatDateTime(double date) {
  DateParts p = splitDate(date);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
  return text;
}

std::string formatDay(double date) {
  DateParts p = splitDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
  return text;
}

std::optional<double> parseIsoDate(const std::string& text, bool* hadTime) {
  DateParts p;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &p.year, &p.month, &p.day, &consumed) != 3 || consumed != 10)
    return std::nullopt;
  if (!device::isValidDate(p.year, p.month, p.day)) return std::nullopt;
  bool timed = false;
  if (size_t(consumed) < text.size()) {
    char separator = text[size_t(consumed)];
    if (separator != ' ' && separator != 'T') return std::nullopt;
    int more = 0;
    std::string rest = text.substr(size_t(consumed) + 1);
    if (std::sscanf(rest.c_str(), "%2d:%2d%n", &p.hour, &p.minute, &more) != 2) return std::nullopt;
    if (size_t(more) < rest.size()) {
      int tail = 0;
      if (std::sscanf(rest.c_str() + more, ":%2d%n", &p.second, &tail) != 1 || size_t(more + tail) != rest.size())
        return std::nullopt;
    }
    if (p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
    timed = true;
  }
  if (hadTime) *hadTime = timed;
  return makeDate(p);
}

}  // namespace pim
