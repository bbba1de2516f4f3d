// The calendar view's rebuild: its content laid out line by line, drawn whole or only where it changed.
#include "render/calendar_view.h"

#include <algorithm>

#include "render/row_repaint.h"
#include "render/time_label.h"
#include "resources/resource.h"

namespace {

constexpr int kMinimumHeight = 20;
constexpr int kMessageLeft = 8;
constexpr int kEmptyMessageLeft = 12;
// Above this many changed rows the whole content is drawn again in place, without a scratch surface.
constexpr int kMostRepaintedRows = 1024;

const WCHAR kAllDayLabel[] = L"All day:";

// A line text cut to the 255 characters a composed line keeps.
std::wstring lineText(const WCHAR* text) {
  std::wstring line(text);
  if (line.size() > kLineChars - 1) line.resize(kLineChars - 1);
  return line;
}

CalendarLine messageLine(const WCHAR* text, int left, COLORREF colour) {
  CalendarLine line;
  line.kind = CalendarLineKind::kMessage;
  line.label = text;
  line.left = left;
  line.colour = colour;
  return line;
}

// The message of a calendar without a single day title.
std::wstring emptyCalendarMessage(int numOfDays) {
  WCHAR message[kLineChars];
  // With no days at all there is only today to speak of.
  if (numOfDays <= 1) {
    formatText(message, L"No upcoming appointments today");
  } else if (numOfDays == 2) {
    formatText(message, L"No upcoming appo. until tomorrow");
  } else {
    formatText(message, L"No upcoming appo. for the next %d days", numOfDays - 1);
  }
  return message;
}

// The rows below which a drawing of LINES, HEIGHT tall, may hold anything but the background.
int extentOf(const std::vector<CalendarLine>& lines, int height) {
  const int reached = lines.empty() ? 0 : lines.back().bottom() + kLineOverflowRows;
  return std::min(std::max(height, reached), kMaxContentRows);
}

}  // namespace

CalendarView::CalendarView(const TodaySettings& settings, ItemStore& store)
    : settings_(settings),
      store_(store),
      titleFont_(viewFontDescription(kDefaultFontHeight, kBoldWeight)),
      bodyFont_(viewFontDescription(kDefaultFontHeight, 0)) {
  copyFilter(filter_, L"All");
}

CalendarView::~CalendarView() {
  backBuffer_.release();
  taskGlyph_.release();
  appointmentGlyph_.release();
}

void CalendarView::SetCategoryFilter(const WCHAR* text) { copyFilter(filter_, text); }

DATE CalendarView::Rebuild(HWND itemWindow, HINSTANCE module) {
  LONG height = 0;
  if (fontHeightForTextSize(settings_.textSize, &height)) {
    titleFont_.lfHeight = height;
    bodyFont_.lfHeight = height;
  }
  nextExpiry_ = kNoPendingExpiry;
  WindowDC window(itemWindow);
  if (taskGlyph_.empty()) taskGlyph_.adopt(window.get(), LoadBitmapW(module, MAKEINTRESOURCEW(IDB_TASK_GLYPH)));
  if (appointmentGlyph_.empty())
    appointmentGlyph_.adopt(window.get(), LoadBitmapW(module, MAKEINTRESOURCEW(IDB_APPOINTMENT_GLYPH)));
  renderIntoBackBuffer(backBuffer_, plainRows_, window.get(),
                       [&](HDC surface, bool kept) { return Render(itemWindow, module, surface, kept); });
  return nextExpiry_;
}

int CalendarView::Render(HWND itemWindow, HINSTANCE module, HDC dc, bool kept) {
  const ViewColors colours = viewColors(settings_, itemWindow);
  SetBkMode(dc, TRANSPARENT);
  UniqueIcon reminder(loadViewIcon(module, IDI_REMINDER));
  UniqueIcon isPrivate(loadViewIcon(module, IDI_PRIVATE));
  UniqueIcon highImportance(loadViewIcon(module, IDI_HIGH_IMPORTANCE));
  UniqueIcon lowImportance(loadViewIcon(module, IDI_LOW_IMPORTANCE));
  UniqueFont titleFont(CreateFontIndirectW(&titleFont_));
  UniqueFont bodyFont(CreateFontIndirectW(&bodyFont_));
  // Both fonts take turns in the DC; the guard puts the DC's own font back before they are deleted,
  // so it takes whichever font could be made.
  SelectedObject fontSelection(dc, titleFont ? titleFont.get() : bodyFont.get());

  const CalendarStyle style{titleFont.get(),
                            bodyFont.get(),
                            colours.background,
                            colours.text,
                            settings_.dayBreaker,
                            !settings_.hideCounters,
                            DayCounterGlyphs{appointmentGlyph_.dc(), taskGlyph_.dc()},
                            reminder.get(),
                            isPrivate.get(),
                            highImportance.get(),
                            lowImportance.get()};
  const BYTE iconsLoaded = static_cast<BYTE>((reminder.get() ? 1 : 0) | (isPrivate.get() ? 2 : 0) |
                                             (highImportance.get() ? 4 : 0) | (lowImportance.get() ? 8 : 0));
  const Look look{colours.background, colours.text, bodyFont_.lfHeight, settings_.dayBreaker,
                  !settings_.hideCounters, {appointmentGlyph_.dc(), taskGlyph_.dc()}, iconsLoaded};

  // A kept drawing in the same look has only its changed rows drawn again; any other is drawn whole, each
  // line as it is laid out.
  const bool incremental = kept && look == drawnLook_ && !lines_.empty();
  if (!incremental) fillBackground(dc, colours.background, &plainRows_);
  std::vector<CalendarLine> lines = layOut(dc, style, !incremental);
  const int extent = extentOf(lines, height_);
  if (incremental && !repaintChangedRows(dc, lines, extent, style)) {
    fillBackground(dc, colours.background, &plainRows_);
    for (const CalendarLine& line : lines) placeCalendarLine(dc, line, line.start, style, true);
  }
  lines_ = std::move(lines);
  drawnLook_ = look;
  drawnExtent_ = extent;
  return height_;
}

std::vector<CalendarLine> CalendarView::layOut(HDC dc, const CalendarStyle& style, bool paint) {
  const CalendarLineIndex seen(lines_);
  std::vector<CalendarLine> lines;
  lines.reserve(lines_.size() + 4);
  int y = 0;
  ContentCut cut;
  // Puts LINE at y: drawn, or given the rows of a line seen before, or measured. An entry's band is the
  // line below its first row. False when the line does not fit.
  auto place = [&](CalendarLine& line, bool entry, LONG* bandTop = nullptr, LONG* bandBottom = nullptr,
                   bool title = false) {
    line.start = y;
    const CalendarLine* known = paint ? nullptr : seen.find(line);
    line.rows = known ? known->rows : placeCalendarLine(dc, line, y, style, paint);
    y += line.rows;
    if (bandTop) *bandTop = line.start + 1;
    if (bandBottom) *bandBottom = y;
    const bool fits = cut.place(line.start, y, entry, bandTop, bandBottom, title);
    if (fits) lines.push_back(std::move(line));
    return fits;
  };

  // One reading of the clock, so "today" and "passed" agree at midnight.
  const DATE now = localNow();
  const DATE today = dayOf(now);
  const bool tasksShown = !settings_.hideTasksInCalendar;
  const int days = settings_.numOfDays < kMaxDays ? settings_.numOfDays : kMaxDays;
  bool titleDrawn = false;
  DayCaptionEntry* caption = store_.dayCaptions().head();

  for (int d = 0; d < days; ++d) {
    const DATE day = today + d;
    const WCHAR* title = caption ? caption->text.c_str() : L"";
    if (caption) caption = caption->next;
    store_.resetAppointmentBands(d);
    EntryList<AppointmentEntry>& appointments = store_.dayList(d);

    const bool hasContent = store_.dayHasVisibleAppointment(d, filter_) ||
                            (tasksShown && store_.findTaskDueOn(day, store_.tasks().head(), filter_));
    if (!hasContent && !settings_.showEmptyDays) continue;

    if (!cut.reached()) {
      CalendarLine line;
      line.kind = CalendarLineKind::kTitle;
      line.label = title;
      line.colour = style.text;
      line.appointmentCount = appointments.count();
      line.taskCount = store_.countTasksDueOn(static_cast<LONG>(day));
      place(line, false, nullptr, nullptr, true);
      titleDrawn = true;
    }

    if (!hasContent) {
      if (!cut.reached()) {
        CalendarLine line = messageLine(L"No upcoming appointments", kMessageLeft, style.text);
        place(line, false);
      }
      continue;
    }

    int drawnLines = 0;
    for (AppointmentEntry* entry = appointments.head(); entry; entry = entry->next) {
      const bool passed = d == 0 && !entry->allDay && now > entry->end;
      if (passed && settings_.appoPassedToday == 2) continue;
      if (!passesCategoryFilter(entry->categories.c_str(), filter_)) continue;
      if (cut.reached()) {
        cut.skip();
        continue;
      }
      CalendarLine line;
      line.kind = CalendarLineKind::kAppointment;
      line.colour = passed && settings_.appoPassedToday == 1 ? kPassedColor : style.text;
      line.icons = static_cast<BYTE>((entry->reminderSet ? kReminderIcon : 0) | (entry->isPrivate ? kPrivateIcon : 0));
      if (entry->allDay) {
        line.label = kAllDayLabel;
      } else {
        WCHAR label[kTimeLabelChars];
        FormatTimeLabelForDay(entry->start, entry->end, settings_.timeFormat, day, label);
        line.label = label;
      }
      line.text = lineText(entry->subject.c_str());
      if (!settings_.hideLocation && !entry->location.empty()) {
        line.text.append(L" (").append(entry->location.c_str()).append(L")");
        if (line.text.size() > kLineChars - 1) line.text.resize(kLineChars - 1);
      }
      ++drawnLines;
      const bool shown = place(line, true, &entry->bandTop, &entry->bandBottom);
      if (shown && !entry->allDay && !passed && entry->end < nextExpiry_) nextExpiry_ = entry->end;
    }

    if (tasksShown) {
      for (TaskEntry* task = store_.findTaskDueOn(day, store_.tasks().head(), filter_); task;
           task = store_.findTaskDueOn(day, task->next, filter_)) {
        if (task->complete) continue;
        if (cut.reached()) {
          cut.skip();
          continue;
        }
        CalendarLine line;
        line.kind = CalendarLineKind::kTask;
        line.colour = style.text;
        line.icons = static_cast<BYTE>((task->importance == 2 ? kHighImportanceIcon : 0) |
                                       (task->importance == 0 ? kLowImportanceIcon : 0) |
                                       (task->isPrivate ? kPrivateIcon : 0));
        line.text = lineText(task->subject.c_str());
        ++drawnLines;
        place(line, true);
      }
    }

    if (drawnLines == 0 && d == 0 && !cut.reached()) {
      CalendarLine line = messageLine(L"No more upcoming appointments today", kMessageLeft, style.text);
      place(line, false);
    }
  }

  // Too little content to be cut: the message is placed without the cut.
  auto placeUncut = [&](CalendarLine& line) {
    line.start = y;
    const CalendarLine* known = paint ? nullptr : seen.find(line);
    line.rows = known ? known->rows : placeCalendarLine(dc, line, y, style, paint);
    y += line.rows;
    lines.push_back(std::move(line));
  };
  if (!titleDrawn) {
    CalendarLine line = messageLine(emptyCalendarMessage(settings_.numOfDays).c_str(), kEmptyMessageLeft, style.text);
    placeUncut(line);
  }
  if (cut.reached()) {
    SelectObject(dc, style.bodyFont);
    y = cut.settle(dc);
    while (!lines.empty() && lines.back().start >= y) lines.pop_back();
    WCHAR closing[kLineChars];
    formatText(closing, kMoreEntriesFormat, cut.hidden());
    CalendarLine line;
    line.kind = CalendarLineKind::kClosing;
    line.label = closing;
    line.colour = style.text;
    placeUncut(line);
  }

  height_ = y + kContentMargin < kMinimumHeight ? kMinimumHeight : y + kContentMargin;
  return lines;
}

bool CalendarView::repaintChangedRows(HDC dc, const std::vector<CalendarLine>& now, int newExtent,
                                      const CalendarStyle& style) {
  const RowRepaint plan = planRowRepaint(lines_, drawnExtent_, now, newExtent, kLineOverflowRows);
  if (plan.nothing) return true;
  const int origin = plan.firstLine < plan.endLine ? std::min(plan.top, now[plan.firstLine].start) : plan.top;
  if (plan.bottom - origin > kMostRepaintedRows) return false;

  if (plan.moveRows > 0) {
    if (plan.moveFrom != plan.moveTo)
      BitBlt(dc, 0, plan.moveTo, kViewWidth, plan.moveRows, dc, 0, plan.moveFrom, SRCCOPY);
    // Rows a move up leaves behind.
    if (plan.moveTo + plan.moveRows < drawnExtent_)
      fillRule(dc, 0, plan.moveTo + plan.moveRows, kViewWidth, drawnExtent_, style.background);
  }
  if (plan.bottom <= plan.top) return true;
  // The changed rows are drawn on a scratch surface from the first line that reaches them, and only they
  // are copied, so the lines around them keep their pixels.
  BitmapDC scratch;
  if (!scratch.create(dc, kViewWidth, plan.bottom - origin)) return false;
  HDC surface = scratch.dc();
  SetBkMode(surface, TRANSPARENT);
  fillRule(surface, 0, 0, kViewWidth, plan.bottom - origin, style.background);
  {
    SelectedObject fontSelection(surface, style.bodyFont);
    for (size_t i = plan.firstLine; i < plan.endLine; ++i)
      placeCalendarLine(surface, now[i], now[i].start - origin, style, true);
  }
  BitBlt(dc, 0, plan.top, kViewWidth, plan.bottom - plan.top, surface, 0, plan.top - origin, SRCCOPY);
  return true;
}
