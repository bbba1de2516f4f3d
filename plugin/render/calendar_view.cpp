// The calendar view's rebuild and rendering.
#include "render/calendar_view.h"

#include "render/day_separator.h"
#include "render/time_label.h"
#include "resources/resource.h"

namespace {

constexpr int kMinimumHeight = 20;
constexpr int kTitleLeft = 4;
constexpr int kLabelLeft = 35;
constexpr int kLineRight = 236;
constexpr int kLineDepth = 300;  // room below a line's top for its wrapped text
constexpr int kMessageLeft = 8;
constexpr int kEmptyMessageLeft = 12;

struct CalendarIcons {
  UniqueIcon reminder;
  UniqueIcon isPrivate;
  UniqueIcon highImportance;
  UniqueIcon lowImportance;
};

int heightOf(const RECT& rect) { return rect.bottom - rect.top; }

// Draws a single-line message in the text colour at (left, y + 1) and returns the position below it.
int drawMessageLine(HDC dc, const WCHAR* text, int left, int y, COLORREF textColour) {
  SetTextColor(dc, textColour);
  y += 1;
  return y + drawSingleLine(dc, text, RECT{left, y, kViewWidth, kMaxContentRows});
}

// A message line under a day's title, as one of the lines the cut follows.
int drawDayMessage(HDC dc, ContentCut& cut, const WCHAR* text, int y, COLORREF textColour) {
  const int start = y;
  y = drawMessageLine(dc, text, kMessageLeft, y, textColour);
  cut.place(start, y, false);
  return y;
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
  renderIntoBackBuffer(backBuffer_, plainRows_, window.get(), [&](HDC surface) { return Render(itemWindow, module, surface); });
  return nextExpiry_;
}

int CalendarView::Render(HWND itemWindow, HINSTANCE module, HDC dc) {
  const ViewColors colours = viewColors(settings_, itemWindow);
  SetBkMode(dc, TRANSPARENT);
  fillBackground(dc, colours.background, &plainRows_);
  CalendarIcons icons{UniqueIcon(loadViewIcon(module, IDI_REMINDER)), UniqueIcon(loadViewIcon(module, IDI_PRIVATE)),
                      UniqueIcon(loadViewIcon(module, IDI_HIGH_IMPORTANCE)),
                      UniqueIcon(loadViewIcon(module, IDI_LOW_IMPORTANCE))};
  UniqueFont titleFont(CreateFontIndirectW(&titleFont_));
  UniqueFont bodyFont(CreateFontIndirectW(&bodyFont_));
  // Both fonts take turns in the DC; the guard puts the DC's own font back before they are deleted,
  // so it takes whichever font could be made.
  SelectedObject fontSelection(dc, titleFont ? titleFont.get() : bodyFont.get());

  // One reading of the clock, so "today" and "passed" agree at midnight.
  const DATE now = localNow();
  const DATE today = dayOf(now);
  const DayCounterGlyphs glyphs{appointmentGlyph_.dc(), taskGlyph_.dc()};
  const bool tasksShown = !settings_.hideTasksInCalendar;
  const int days = settings_.numOfDays < kMaxDays ? settings_.numOfDays : kMaxDays;
  int y = 0;
  bool titleDrawn = false;
  ContentCut cut;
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
      SelectObject(dc, titleFont.get());
      SetTextColor(dc, colours.text);
      const int titleTop = y;
      const RECT titleRect = drawMeasured(dc, title, kTitleLeft, titleTop);
      y += heightOf(titleRect);
      titleDrawn = true;
      DrawDaySeparator(dc, colours.text, settings_.dayBreaker, !settings_.hideCounters, titleTop, y,
                       titleRect.right, appointments.count(), store_.countTasksDueOn(static_cast<LONG>(day)),
                       glyphs);
      SelectObject(dc, bodyFont.get());
      cut.place(titleTop, y, false, nullptr, nullptr, true);
    }

    if (!hasContent) {
      if (!cut.reached()) y = drawDayMessage(dc, cut, L"No upcoming appointments", y, colours.text);
      continue;
    }

    int lines = 0;
    for (AppointmentEntry* entry = appointments.head(); entry; entry = entry->next) {
      SetTextColor(dc, colours.text);
      const bool passed = d == 0 && !entry->allDay && now > entry->end;
      if (passed && settings_.appoPassedToday == 2) continue;
      if (passed && settings_.appoPassedToday == 1) SetTextColor(dc, kPassedColor);
      if (!passesCategoryFilter(entry->categories.c_str(), filter_)) continue;
      if (cut.reached()) {
        cut.skip();
        continue;
      }

      WCHAR label[kTimeLabelChars] = L"All day:";
      if (!entry->allDay) FormatTimeLabelForDay(entry->start, entry->end, settings_.timeFormat, day, label);
      const int start = y;
      y += 1;
      const int top = y;
      if (entry->reminderSet) drawIcon(dc, icons.reminder.get(), 6, top + 2);
      if (entry->isPrivate) drawIcon(dc, icons.isPrivate.get(), 20, top + 2);
      const int labelRight = drawMeasured(dc, label, kLabelLeft, top).right;

      WCHAR text[kLineChars];
      if (!settings_.hideLocation && !entry->location.empty()) {
        formatText(text, L"%s (%s)", entry->subject.c_str(), entry->location.c_str());
      } else {
        formatText(text, L"%s", entry->subject.c_str());
      }
      entry->bandTop = top;
      y += drawWrapped(dc, text, RECT{labelRight + 2, top, kLineRight, top + kLineDepth});
      entry->bandBottom = y;
      ++lines;
      const bool shown = cut.place(start, y, true, &entry->bandTop, &entry->bandBottom);
      if (shown && !entry->allDay && !passed && entry->end < nextExpiry_) nextExpiry_ = entry->end;
    }

    if (tasksShown) {
      SetTextColor(dc, colours.text);
      for (TaskEntry* task = store_.findTaskDueOn(day, store_.tasks().head(), filter_); task;
           task = store_.findTaskDueOn(day, task->next, filter_)) {
        if (task->complete) continue;
        if (cut.reached()) {
          cut.skip();
          continue;
        }
        const int start = y;
        y += 1;
        const int top = y;
        const RECT labelRect = drawMeasured(dc, L"Task:", kLabelLeft, top);
        if (task->importance == 2) drawIcon(dc, icons.highImportance.get(), 9, top + 1);
        if (task->importance == 0) drawIcon(dc, icons.lowImportance.get(), 7, top + 1);
        if (task->isPrivate) drawIcon(dc, icons.isPrivate.get(), 20, top + 2);
        WCHAR text[kLineChars];
        formatText(text, L"%s", task->subject.c_str());
        y += drawWrapped(dc, text, RECT{labelRect.right + 2, top, kLineRight, labelRect.bottom + kLineDepth});
        ++lines;
        cut.place(start, y, true);
      }
    }

    if (lines == 0 && d == 0 && !cut.reached())
      y = drawDayMessage(dc, cut, L"No more upcoming appointments today", y, colours.text);
  }

  if (!titleDrawn) {
    SelectObject(dc, bodyFont.get());
    WCHAR message[kLineChars];
    // With no days at all there is only today to speak of.
    if (settings_.numOfDays <= 1) {
      formatText(message, L"No upcoming appointments today");
    } else if (settings_.numOfDays == 2) {
      formatText(message, L"No upcoming appo. until tomorrow");
    } else {
      formatText(message, L"No upcoming appo. for the next %d days", settings_.numOfDays - 1);
    }
    y = drawMessageLine(dc, message, kEmptyMessageLeft, y, colours.text);
  }
  if (cut.reached()) {
    SelectObject(dc, bodyFont.get());
    y = cut.close(dc, y, colours.background, colours.text);
  }

  height_ = y + kContentMargin < kMinimumHeight ? kMinimumHeight : y + kContentMargin;
  return height_;
}
