// The calendar view's rebuild: its content laid out line by line, drawn whole or only where it changed.
#include "render/calendar_view.h"

#include <algorithm>
#include <cwchar>

#include "render/calendar_layout.h"
#include "render/row_repaint.h"
#include "resources/resource.h"

namespace {

constexpr int kMinimumHeight = 20;
constexpr int kMessageLeft = 8;
constexpr int kEmptyMessageLeft = 12;
// Above this many changed rows the whole content is drawn again in place, without a scratch surface.
constexpr int kMostRepaintedRows = 1024;

const WCHAR kAllDayLabel[] = L"All day:";

// Adds PIECE to a line text, which keeps the 255 characters of a composed line.
void appendLineText(std::wstring& text, const WCHAR* piece) {
  const size_t room = kLineChars - 1 - text.size();
  const size_t length = wcslen(piece);
  text.append(piece, length < room ? length : room);
}

void describeMessage(CalendarLine& line, const WCHAR* text, int left) {
  line.label.assign(text);
  line.left = left;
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

// The first row a scratch surface for ROWS holds: the start of the first line drawn, or the rows' top.
int scratchOrigin(const RepaintedRows& rows, const std::vector<CalendarLine>& lines) {
  return rows.firstLine < rows.endLine ? std::min(rows.top, lines[rows.firstLine].start) : rows.top;
}

int scratchRows(const RepaintedRows& rows, const std::vector<CalendarLine>& lines) {
  return rows.empty() ? 0 : rows.bottom - scratchOrigin(rows, lines);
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
                            settings_.timeFormat,
                            DayCounterGlyphs{appointmentGlyph_.dc(), taskGlyph_.dc()},
                            reminder.get(),
                            isPrivate.get(),
                            highImportance.get(),
                            lowImportance.get()};
  const BYTE iconsLoaded = static_cast<BYTE>((reminder.get() ? 1 : 0) | (isPrivate.get() ? 2 : 0) |
                                             (highImportance.get() ? 4 : 0) | (lowImportance.get() ? 8 : 0));
  const Look look{colours.background, colours.text, bodyFont_.lfHeight, settings_.dayBreaker,
                  !settings_.hideCounters, settings_.timeFormat, {appointmentGlyph_.dc(), taskGlyph_.dc()}, iconsLoaded};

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
  CalendarLayout layout(dc, style, paint, lines_);
  // One reading of the clock, so "today" and "passed" agree at midnight.
  const DATE now = localNow();
  const DATE today = dayOf(now);
  const int days = settings_.numOfDays < kMaxDays ? settings_.numOfDays : kMaxDays;
  bool titleDrawn = false;
  DayCaptionEntry* caption = store_.dayCaptions().head();
  for (int d = 0; d < days; ++d) {
    // A caption is taken by every day, drawn or not.
    const WCHAR* title = caption ? caption->text.c_str() : L"";
    if (caption) caption = caption->next;
    if (layOutDay(layout, d, today + d, title, now)) titleDrawn = true;
  }
  // Too little content to be cut: the message is placed without the cut.
  if (!titleDrawn) {
    describeMessage(layout.describe(CalendarLineKind::kMessage), emptyCalendarMessage(settings_.numOfDays).c_str(),
                    kEmptyMessageLeft);
    layout.placeUncut();
  }
  int bottom = 0;
  std::vector<CalendarLine> lines = layout.finish(&bottom);
  height_ = bottom + kContentMargin < kMinimumHeight ? kMinimumHeight : bottom + kContentMargin;
  return lines;
}

bool CalendarView::layOutDay(CalendarLayout& layout, int d, DATE day, const WCHAR* title, DATE now) {
  const bool tasksShown = !settings_.hideTasksInCalendar;
  const bool hasContent = store_.dayHasVisibleAppointment(d, filter_) ||
                          (tasksShown && store_.findTaskDueOn(day, store_.tasks().head(), filter_));
  // A day with content has its appointments' bands set afresh as they are laid out.
  if (!hasContent) store_.resetAppointmentBands(d);
  if (!hasContent && !settings_.showEmptyDays) return false;

  bool titleDrawn = false;
  if (!layout.cutReached()) {
    CalendarLine& line = layout.describe(CalendarLineKind::kTitle);
    line.label.assign(title);
    line.appointmentCount = store_.dayList(d).count();
    line.taskCount = store_.countTasksDueOn(static_cast<LONG>(day));
    layout.place(false, nullptr, nullptr, true);
    titleDrawn = true;
  }
  if (!hasContent) {
    if (!layout.cutReached()) {
      describeMessage(layout.describe(CalendarLineKind::kMessage), L"No upcoming appointments", kMessageLeft);
      layout.place(false);
    }
    return titleDrawn;
  }
  int lines = layOutAppointments(layout, d, day, now);
  if (tasksShown) lines += layOutTasks(layout, day);
  if (lines == 0 && d == 0 && !layout.cutReached()) {
    describeMessage(layout.describe(CalendarLineKind::kMessage), L"No more upcoming appointments today", kMessageLeft);
    layout.place(false);
  }
  return titleDrawn;
}

int CalendarView::layOutAppointments(CalendarLayout& layout, int d, DATE day, DATE now) {
  int lines = 0;
  for (AppointmentEntry* entry = store_.dayList(d).head(); entry; entry = entry->next) {
    entry->bandTop = kEntryNotDrawn;
    entry->bandBottom = kEntryNotDrawn;
    const bool passed = d == 0 && !entry->allDay && now > entry->end;
    if (passed && settings_.appoPassedToday == 2) continue;
    if (!passesCategoryFilter(entry->categories.c_str(), filter_)) continue;
    if (layout.cutReached()) {
      layout.skip();
      continue;
    }
    CalendarLine& line = layout.describe(CalendarLineKind::kAppointment);
    if (passed && settings_.appoPassedToday == 1) line.colour = kPassedColor;
    line.icons = static_cast<BYTE>((entry->reminderSet ? kReminderIcon : 0) | (entry->isPrivate ? kPrivateIcon : 0));
    if (entry->allDay) {
      line.label.assign(kAllDayLabel);
    } else {
      line.timed = true;
      line.from = entry->start;
      line.to = entry->end;
      line.day = day;
    }
    appendLineText(line.text, entry->subject.c_str());
    if (!settings_.hideLocation && !entry->location.empty()) {
      appendLineText(line.text, L" (");
      appendLineText(line.text, entry->location.c_str());
      appendLineText(line.text, L")");
    }
    ++lines;
    const bool shown = layout.place(true, &entry->bandTop, &entry->bandBottom);
    if (shown && !entry->allDay && !passed && entry->end < nextExpiry_) nextExpiry_ = entry->end;
  }
  return lines;
}

int CalendarView::layOutTasks(CalendarLayout& layout, DATE day) {
  int lines = 0;
  for (TaskEntry* task = store_.findTaskDueOn(day, store_.tasks().head(), filter_); task;
       task = store_.findTaskDueOn(day, task->next, filter_)) {
    if (task->complete) continue;
    if (layout.cutReached()) {
      layout.skip();
      continue;
    }
    CalendarLine& line = layout.describe(CalendarLineKind::kTask);
    line.icons = static_cast<BYTE>((task->importance == 2 ? kHighImportanceIcon : 0) |
                                   (task->importance == 0 ? kLowImportanceIcon : 0) |
                                   (task->isPrivate ? kPrivateIcon : 0));
    appendLineText(line.text, task->subject.c_str());
    ++lines;
    layout.place(true);
  }
  return lines;
}

bool CalendarView::repaintChangedRows(HDC dc, const std::vector<CalendarLine>& now, int newExtent,
                                      const CalendarStyle& style) {
  const RowRepaint plan = planRowRepaint(lines_, drawnExtent_, now, newExtent, kLineOverflowRows);
  if (plan.nothing) return true;
  if (scratchRows(plan.changed, now) + scratchRows(plan.end, now) > kMostRepaintedRows) return false;
  if (plan.moveRows > 0 && plan.moveFrom != plan.moveTo)
    BitBlt(dc, 0, plan.moveTo, kViewWidth, plan.moveRows, dc, 0, plan.moveFrom, SRCCOPY);
  return repaintRows(dc, plan.changed, now, style) && repaintRows(dc, plan.end, now, style);
}

bool CalendarView::repaintRows(HDC dc, const RepaintedRows& rows, const std::vector<CalendarLine>& now,
                               const CalendarStyle& style) {
  if (rows.empty()) return true;
  // The rows are drawn on a scratch surface from the first line that reaches them, and only they are
  // copied, so the lines around them keep their pixels.
  const int origin = scratchOrigin(rows, now);
  const int height = rows.bottom - origin;
  BitmapDC scratch;
  if (!scratch.create(dc, kViewWidth, height)) return false;
  HDC surface = scratch.dc();
  SetBkMode(surface, TRANSPARENT);
  fillRule(surface, 0, 0, kViewWidth, height, style.background);
  {
    SelectedObject fontSelection(surface, style.bodyFont);
    for (size_t i = rows.firstLine; i < rows.endLine; ++i)
      placeCalendarLine(surface, now[i], now[i].start - origin, style, true);
  }
  BitBlt(dc, 0, rows.top, kViewWidth, rows.bottom - rows.top, surface, 0, rows.top - origin, SRCCOPY);
  return true;
}
