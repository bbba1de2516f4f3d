// Laying the calendar's lines out one after another, each drawn, found again in the last drawing, or measured.
#pragma once
#include <windows.h>

#include <vector>

#include "render/calendar_line.h"
#include "render/content_cut.h"

class CalendarLayout {
 public:
  // PAINT: each line is drawn in DC as it is put; otherwise a line that looks like one of LAST (the lines of
  // the drawing before, in order) takes over its rows and strings, and any other is measured.
  CalendarLayout(HDC dc, const CalendarStyle& style, bool paint, std::vector<CalendarLine>& last);

  // The next line to describe, every field reset (its strings keep their room from line to line).
  CalendarLine& describe(CalendarLineKind kind);
  // Puts the described line at the running position as one of the lines the cut follows; an entry's band is
  // the line below its first row. False when it does not fit.
  bool place(bool entry, LONG* bandTop = nullptr, LONG* bandBottom = nullptr, bool title = false);
  // Puts it there without the cut.
  void placeUncut();
  bool cutReached() const { return cut_.reached(); }
  // One more entry left out by the cut.
  void skip() { cut_.skip(); }
  // Ends cut content with its closing line; returns the lines and the position below the last.
  std::vector<CalendarLine> finish(int* bottom);

 private:
  CalendarLine position();

  HDC dc_;
  const CalendarStyle& style_;
  bool paint_;
  SeenLines seen_;
  std::vector<CalendarLine> lines_;
  CalendarLine probe_;
  ContentCut cut_;
  int y_ = 0;
};
