// Measuring and drawing one line of the calendar.
#include "render/calendar_line.h"

#include <algorithm>

#include "render/time_label.h"
#include "render/view_common.h"

namespace {

constexpr int kTitleLeft = 4;
constexpr int kLabelLeft = 35;
constexpr int kLineRight = 236;
constexpr int kLineDepth = 300;  // room below a line's top for its wrapped text
const WCHAR kTaskLabel[] = L"Task:";

int heightOf(const RECT& rect) { return rect.bottom - rect.top; }

// A single-line text at (left, top): measured, then drawn there when PAINT.
RECT placeMeasured(HDC dc, const WCHAR* text, int left, int top, bool paint) {
  if (paint) return drawMeasured(dc, text, left, top);
  RECT rect = {left, top, kViewWidth, kMaxContentRows};
  DrawTextW(dc, text, -1, &rect, DT_CALCRECT | DT_INTERNAL);
  return rect;
}

// A single-line text drawn unmeasured in (left, top, right edge, last row), or measured; returns its height.
int placeSingleLine(HDC dc, const WCHAR* text, int left, int top, bool paint) {
  RECT rect = {left, top, kViewWidth, kMaxContentRows};
  return DrawTextW(dc, text, -1, &rect, paint ? DT_INTERNAL : DT_CALCRECT | DT_INTERNAL);
}

int placeWrapped(HDC dc, const WCHAR* text, RECT rect, bool paint) {
  return DrawTextW(dc, text, -1, &rect, paint ? DT_WORDBREAK : DT_CALCRECT | DT_WORDBREAK);
}

int placeTitle(HDC dc, const CalendarLine& line, int top, const CalendarStyle& style, bool paint) {
  SelectObject(dc, style.titleFont);
  SetTextColor(dc, style.text);
  const RECT title = placeMeasured(dc, line.label.c_str(), kTitleLeft, top, paint);
  const int bottom = top + heightOf(title);
  // The counters are written in the title's font.
  if (paint)
    DrawDaySeparator(dc, style.text, style.dayBreaker, style.countersOn, top, bottom, title.right,
                     line.appointmentCount, line.taskCount, style.glyphs);
  return bottom - top;
}

int placeAppointment(HDC dc, const CalendarLine& line, int top, const CalendarStyle& style, bool paint) {
  SetTextColor(dc, line.colour);
  const int y = top + 1;
  if (paint && (line.icons & kReminderIcon)) drawIcon(dc, style.reminder, 6, y + 2);
  if (paint && (line.icons & kPrivateIcon)) drawIcon(dc, style.isPrivate, 20, y + 2);
  WCHAR label[kTimeLabelChars];
  if (line.timed) FormatTimeLabelForDay(line.from, line.to, style.timeFormat, line.day, label);
  const int labelRight = placeMeasured(dc, line.timed ? label : line.label.c_str(), kLabelLeft, y, paint).right;
  return 1 + placeWrapped(dc, line.text.c_str(), RECT{labelRight + 2, y, kLineRight, y + kLineDepth}, paint);
}

int placeTask(HDC dc, const CalendarLine& line, int top, const CalendarStyle& style, bool paint) {
  SetTextColor(dc, line.colour);
  const int y = top + 1;
  const RECT label = placeMeasured(dc, kTaskLabel, kLabelLeft, y, paint);
  if (paint && (line.icons & kHighImportanceIcon)) drawIcon(dc, style.highImportance, 9, y + 1);
  if (paint && (line.icons & kLowImportanceIcon)) drawIcon(dc, style.lowImportance, 7, y + 1);
  if (paint && (line.icons & kPrivateIcon)) drawIcon(dc, style.isPrivate, 20, y + 2);
  return 1 + placeWrapped(dc, line.text.c_str(), RECT{label.right + 2, y, kLineRight, label.bottom + kLineDepth}, paint);
}

// The closing line of cut content clears everything below its start first: the lines given back, and what
// the last line kept reaches below it.
int placeClosing(HDC dc, const CalendarLine& line, int top, const CalendarStyle& style, bool paint) {
  if (paint) fillRule(dc, 0, top, kViewWidth, kMaxContentRows, style.background);
  SetTextColor(dc, line.colour);
  return 1 + placeSingleLine(dc, line.label.c_str(), kMoreEntriesLeft, top + 1, paint);
}

}  // namespace

int placeCalendarLine(HDC dc, const CalendarLine& line, int top, const CalendarStyle& style, bool paint) {
  if (line.kind == CalendarLineKind::kTitle) return placeTitle(dc, line, top, style, paint);
  SelectObject(dc, style.bodyFont);
  switch (line.kind) {
    case CalendarLineKind::kAppointment:
      return placeAppointment(dc, line, top, style, paint);
    case CalendarLineKind::kTask:
      return placeTask(dc, line, top, style, paint);
    case CalendarLineKind::kClosing:
      return placeClosing(dc, line, top, style, paint);
    default:
      SetTextColor(dc, line.colour);
      return 1 + placeSingleLine(dc, line.label.c_str(), line.left, top + 1, paint);
  }
}

int SeenLines::find(const CalendarLine& line) {
  const size_t closeBy = std::min(lines_.size(), next_ + kLookAhead);
  for (size_t i = next_; i < lines_.size(); ++i) {
    if (i >= closeBy) {
      if (budget_ == 0) break;
      --budget_;
    }
    if (lines_[i].looksLike(line)) {
      next_ = i + 1;
      return static_cast<int>(i);
    }
  }
  return -1;
}
