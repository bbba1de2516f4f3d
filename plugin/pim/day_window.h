// Dates of the day window: today at midnight, the days after it, their short dates and captions.
#pragma once
#include <windows.h>
#include <oleauto.h>

// GetDateFormatW buffers of the loading, in characters.
constexpr int kDateTextChars = 254;

// Today: the local date at 00:00:00 as a DATE.
DATE todayAtMidnight();

// Day slot `offset` of the window that starts on `today`, as a DATE and as a SYSTEMTIME.
bool dayAfter(DATE today, int offset, DATE* day, SYSTEMTIME* dayTime);

// The user's short date of a day, as restrictions carry dates; false when it cannot be written.
bool formatShortDate(const SYSTEMTIME& day, WCHAR (&text)[kDateTextChars]);

// The caption of a day: weekday, abbreviated month, day and year, with "Today, " in front for day 0.
bool formatDayCaption(const SYSTEMTIME& day, bool isToday, WCHAR (&text)[kDateTextChars]);

// The prefix of day 0's caption.
extern const WCHAR kTodayCaptionPrefix[];
