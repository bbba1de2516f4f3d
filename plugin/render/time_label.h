// The time label in front of a calendar line: start and end times, or "Multiday" where they lie on other days.
#pragma once
#include <windows.h>
#include <oleauto.h>

constexpr size_t kTimeLabelChars = 64;

// Label of an occurrence from START to END shown under day DAY_INDEX of the window (0 = today), in
// 24-hour (TIME_FORMAT 0) or 12-hour form (1).
void FormatTimeLabel(DATE start, DATE end, int timeFormat, int dayIndex, WCHAR (&label)[kTimeLabelChars]);

// The same for a day given as its DATE at midnight.
void FormatTimeLabelForDay(DATE start, DATE end, int timeFormat, DATE day, WCHAR (&label)[kTimeLabelChars]);
