// How far away the next occurrence of a yearly date (birthday, anniversary) is.
#pragma once
#include <windows.h>
#include <oleauto.h>

struct YearlyOccurrence {
  LONG daysUntil;  // days from today to the next occurrence, 0 when it is today
  LONG years;      // years completed at that occurrence
};

YearlyOccurrence daysUntilNext(DATE date);
