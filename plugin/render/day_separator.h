// The separator under or beside a calendar day's title, with its appointment and task counters.
#pragma once
#include <windows.h>

// "dDayBreaker" styles.
enum DayBreakerStyle { kDayBreakerFull = 0, kDayBreakerCompletion = 1, kDayBreakerNone = 2 };

struct DayCounterGlyphs {
  HDC appointment;  // 10 x 10, copied as it is
  HDC task;
};

// Draws the separator of style STYLE for a title from TITLE_TOP to TITLE_BOTTOM whose text ends at
// TITLE_RIGHT; rules in TEXT_COLOUR, counters (when COUNTERS_ON) in the DC's font and text colour.
void DrawDaySeparator(HDC dc, COLORREF textColour, int style, bool countersOn, int titleTop, int titleBottom,
                      int titleRight, int appointmentCount, int taskCount, const DayCounterGlyphs& glyphs);
