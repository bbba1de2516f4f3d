// The calendar's lines put one after another, and the cut of content taller than a view draws.
#include "render/calendar_layout.h"

#include "render/view_common.h"

CalendarLayout::CalendarLayout(HDC dc, const CalendarStyle& style, bool paint, std::vector<CalendarLine>& last)
    : dc_(dc), style_(style), paint_(paint), seen_(last) {
  lines_.reserve(last.size() + 4);
}

CalendarLine& CalendarLayout::describe(CalendarLineKind kind) {
  CalendarLine& line = probe_;
  line.kind = kind;
  line.icons = 0;
  line.colour = style_.text;
  line.left = 0;
  line.appointmentCount = line.taskCount = 0;
  line.timed = false;
  line.from = line.to = line.day = 0.0;
  line.label.clear();
  line.text.clear();
  return line;
}

CalendarLine CalendarLayout::position() {
  const int found = paint_ ? -1 : seen_.find(probe_);
  CalendarLine line = found >= 0 ? seen_.take(found) : probe_;
  line.seen = found;
  line.start = y_;
  if (found < 0) line.rows = placeCalendarLine(dc_, line, y_, style_, paint_);
  y_ += line.rows;
  return line;
}

bool CalendarLayout::place(bool entry, LONG* bandTop, LONG* bandBottom, bool title) {
  CalendarLine line = position();
  if (bandTop) *bandTop = line.start + 1;
  if (bandBottom) *bandBottom = y_;
  const bool fits = cut_.place(line.start, y_, entry, bandTop, bandBottom, title);
  if (fits) lines_.push_back(std::move(line));
  return fits;
}

void CalendarLayout::placeUncut() { lines_.push_back(position()); }

std::vector<CalendarLine> CalendarLayout::finish(int* bottom) {
  if (cut_.reached()) {
    // The lines the cut gives back go; the closing line clears what they drew.
    SelectObject(dc_, style_.bodyFont);
    y_ = cut_.settle(dc_);
    while (!lines_.empty() && lines_.back().start >= y_) lines_.pop_back();
    WCHAR closing[kLineChars];
    formatText(closing, kMoreEntriesFormat, cut_.hidden());
    describe(CalendarLineKind::kClosing).label.assign(closing);
    placeUncut();
  }
  *bottom = y_;
  return std::move(lines_);
}
