// The next occurrence of a yearly date, counted from today's local date.
#include "pim/days_until.h"

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The date's month and day in the given year, at midnight. A 29 February falls on 28 February in
// a year without that day, so it still comes once a year and on the last day of its month.
bool occurrenceIn(const SYSTEMTIME& date, int year, DATE* when) {
  SYSTEMTIME occurrence = date;
  occurrence.wYear = static_cast<WORD>(year);
  if (occurrence.wMonth == 2 && occurrence.wDay == 29 && !isLeapYear(year)) occurrence.wDay = 28;
  return SystemTimeToVariantTime(&occurrence, when) != 0;
}

}  // namespace

YearlyOccurrence daysUntilNext(DATE date) {
  YearlyOccurrence result{0, 0};
  SYSTEMTIME now;
  GetLocalTime(&now);
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  SYSTEMTIME stored;
  DATE today = 0.0;
  if (!VariantTimeToSystemTime(date, &stored) || !SystemTimeToVariantTime(&now, &today)) return result;
  stored.wHour = stored.wMinute = stored.wSecond = stored.wMilliseconds = 0;
  int baseYear = stored.wYear;
  int year = now.wYear;

  DATE next = 0.0;
  if (!occurrenceIn(stored, year, &next)) return result;
  LONG days = static_cast<LONG>(next - today);
  if (days < 0) {
    ++year;
    if (!occurrenceIn(stored, year, &next)) return result;
    days = static_cast<LONG>(next - today);
  }
  result.daysUntil = days;
  result.years = year - baseYear;
  return result;
}
