// Local dates and times of the tests as OLE Automation dates.
#pragma once
#include <oleauto.h>
#include <windows.h>

#include "support/device_fixture.h"

// 0.0 (which no test date equals) when the fields make no date.
inline DATE localDate(int year, int month, int day, int hour = 0, int minute = 0) {
  SYSTEMTIME st = testing_support::makeSystemTime(year, month, day, hour, minute);
  DATE date = 0.0;
  if (!SystemTimeToVariantTime(&st, &date)) return 0.0;
  return date;
}
