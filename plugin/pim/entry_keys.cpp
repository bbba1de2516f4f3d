// Sort keys of the lists other than the tasks, and the first-character code they use.
#include "pim/entries.h"

unsigned firstCharCode(const WCHAR* text) {
  unsigned code = static_cast<unsigned>(text[0]);
  // Where WCHAR holds whole code points, a character beyond the 16-bit range counts by the high
  // surrogate that begins it in UTF-16.
  if (code > 0xFFFF) code = 0xD800 + ((code - 0x10000) >> 10);
  return code;
}

double sortKeyOf(const AppointmentEntry& entry) { return entry.start; }
double sortKeyOf(const SpecialEventEntry& entry) { return entry.daysUntil; }
double sortKeyOf(const DayCaptionEntry& entry) { return entry.dayNumber; }
double sortKeyOf(const CategoryEntry& entry) { return firstCharCode(entry.name.c_str()); }
