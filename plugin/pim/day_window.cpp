// Dates of the day window and their texts in the device locale.
#include "pim/day_window.h"

#include <cwchar>

const WCHAR kTodayCaptionPrefix[] = L"Today, ";

namespace {

const WCHAR kCaptionPicture[] = L"dddd',' MMM dd yyyy";

}  // namespace

DATE todayAtMidnight() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  now.wHour = 0;
  now.wMinute = 0;
  now.wSecond = 0;
  now.wMilliseconds = 0;
  DATE today = 0.0;
  SystemTimeToVariantTime(&now, &today);
  return today;
}

bool dayAfter(DATE today, int offset, DATE* day, SYSTEMTIME* dayTime) {
  *day = today + offset;
  return VariantTimeToSystemTime(*day, dayTime) != 0;
}

bool formatShortDate(const SYSTEMTIME& day, WCHAR (&text)[kDateTextChars]) {
  text[0] = 0;
  return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &day, nullptr, text, kDateTextChars) > 0;
}

bool formatDayCaption(const SYSTEMTIME& day, bool isToday, WCHAR (&text)[kDateTextChars]) {
  WCHAR date[kDateTextChars] = {};
  if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &day, kCaptionPicture, date, kDateTextChars) <= 0) date[0] = 0;
  const WCHAR* prefix = isToday ? kTodayCaptionPrefix : L"";
  size_t prefixLength = wcslen(prefix);
  size_t dateLength = wcslen(date);
  // Cut to the buffer, as the formatted caption would be.
  if (prefixLength + dateLength >= static_cast<size_t>(kDateTextChars)) {
    dateLength = kDateTextChars - 1 - prefixLength;
  }
  wmemcpy(text, prefix, prefixLength);
  wmemcpy(text + prefixLength, date, dateLength);
  text[prefixLength + dateLength] = 0;
  return date[0] != 0;
}
