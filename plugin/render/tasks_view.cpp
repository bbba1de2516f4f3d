// The tasks view's rebuild and rendering.
#include "render/tasks_view.h"

#include "resources/resource.h"

namespace {

constexpr COLORREF kCheckBoxFill = RGB(220, 220, 255);
constexpr int kLabelLeft = 43;
constexpr int kLabelRight = 150;
constexpr int kSubjectRight = 236;
constexpr int kSubjectDepth = 300;  // room below the label for the wrapped subject
constexpr int kMessageLeft = 12;
constexpr size_t kDateChars = 254;

struct TaskIcons {
  UniqueIcon isPrivate;
  UniqueIcon highImportance;
  UniqueIcon lowImportance;
};

// "[No due]", or the due date in the device's short date form in brackets.
void formatDueLabel(DATE dueDate, WCHAR (&label)[kLineChars]) {
  if (dueDate == 0.0) {
    formatText(label, L"[No due]");
    return;
  }
  SYSTEMTIME due = {};
  VariantTimeToSystemTime(dueDate, &due);
  WCHAR date[kDateChars] = {};
  if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &due, nullptr, date, static_cast<int>(kDateChars)) == 0)
    date[0] = 0;
  formatText(label, L"[%s]", date);
}

void drawCheckBox(HDC dc, int top, bool ticked, COLORREF textColour) {
  fillRule(dc, 31, top + 4, 38, top + 11, kCheckBoxFill);
  UniquePen pen(CreatePen(PS_SOLID, 1, textColour));
  SelectedObject penSelection(dc, pen.get());
  const POINT outline[] = {{30, top + 3}, {38, top + 3}, {38, top + 11}, {30, top + 11}, {30, top + 3}};
  Polyline(dc, outline, 5);
  if (ticked) {
    const POINT tick[] = {{32, top + 7}, {34, top + 9}, {37, top + 4}};
    Polyline(dc, tick, 3);
  }
}

// Whether a task from FROM on that its view drew is due on the day TODAY.
bool drawnTaskDueOn(const TaskEntry* from, LONG today) {
  for (const TaskEntry* task = from; task; task = task->next)
    if (task->bandTop != kEntryNotDrawn && task->dueDate != 0.0 && static_cast<LONG>(task->dueDate) == today)
      return true;
  return false;
}

}  // namespace

TasksView::TasksView(const TodaySettings& settings, ItemStore& store)
    : settings_(settings), store_(store), lineFont_(viewFontDescription(kDefaultFontHeight, 0)) {}

void TasksView::SetCategoryFilter(const WCHAR* text) { copyFilter(filter_, text); }

bool TasksView::Rebuild(HWND itemWindow, HINSTANCE module) {
  LONG height = 0;
  if (fontHeightForTextSize(settings_.textSize, &height)) lineFont_.lfHeight = height;
  bool dueToday = false;
  WindowDC window(itemWindow);
  renderMeasuredIntoBackBuffer(backBuffer_, plainRows_, window.get(), [&](HDC surface) {
    dueToday = Render(itemWindow, module, surface);
    return height_;
  });
  return dueToday;
}

bool TasksView::Render(HWND itemWindow, HINSTANCE module, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  TaskIcons icons{UniqueIcon(loadViewIcon(module, IDI_PRIVATE)), UniqueIcon(loadViewIcon(module, IDI_HIGH_IMPORTANCE)),
                  UniqueIcon(loadViewIcon(module, IDI_LOW_IMPORTANCE))};
  const ViewColors colours = viewColors(settings_, itemWindow);
  fillBackground(dc, colours.background, &plainRows_);

  const LONG today = static_cast<LONG>(todayDate());
  int y = 0;
  int lines = 0;
  bool dueToday = false;
  ContentCut cut;
  for (TaskEntry* task = store_.tasks().head(); task; task = task->next) {
    task->bandTop = kEntryNotDrawn;
    task->bandBottom = kEntryNotDrawn;
    if (!settings_.showCompletedTasks && task->complete) continue;
    if (!passesCategoryFilter(task->categories.c_str(), filter_)) continue;
    if (cut.reached()) {
      cut.skip();
      continue;
    }

    lineFont_.lfStrikeOut = task->complete ? 1 : 0;
    WCHAR label[kLineChars];
    formatDueLabel(task->dueDate, label);
    COLORREF colour = colours.text;
    lineFont_.lfWeight = 0;
    bool isDueToday = false;
    if (task->dueDate != 0.0) {
      const LONG dueDay = static_cast<LONG>(task->dueDate);
      if (dueDay < today) {
        lineFont_.lfWeight = kBoldWeight;
        colour = kOverdueColor;
      } else if (dueDay == today) {
        lineFont_.lfWeight = kBoldWeight;
        isDueToday = true;
      }
    }

    UniqueFont font(CreateFontIndirectW(&lineFont_));
    SelectedObject fontSelection(dc, font.get());
    SetTextColor(dc, colour);
    const int start = y;
    y += 1;
    const int top = y;
    const RECT labelRect = drawMeasured(dc, label, kLabelLeft, top, kLabelRight, kMaxContentRows);
    drawCheckBox(dc, top, task->complete != 0, colours.text);
    if (task->isPrivate) drawIcon(dc, icons.isPrivate.get(), 4, top + 2);
    if (task->importance == 2) drawIcon(dc, icons.highImportance.get(), 18, top + 1);
    if (task->importance == 0) drawIcon(dc, icons.lowImportance.get(), 16, top + 1);

    WCHAR subject[kLineChars];
    formatText(subject, L"%s", task->subject.c_str());
    task->bandTop = top;
    y += drawWrapped(dc, subject, RECT{labelRect.right + 2, top, kSubjectRight, labelRect.bottom + kSubjectDepth});
    task->bandBottom = y;
    lineFont_.lfWeight = 0;
    ++lines;
    if (cut.place(start, y, true, &task->bandTop, &task->bandBottom) && isDueToday) dueToday = true;
  }

  lineFont_.lfWeight = 0;
  lineFont_.lfStrikeOut = 0;
  if (lines == 0 || cut.reached()) {
    UniqueFont font(CreateFontIndirectW(&lineFont_));
    SelectedObject fontSelection(dc, font.get());
    SetTextColor(dc, colours.text);
    if (lines == 0) {
      y += 1;
      y += drawSingleLine(dc, L"There are currently no tasks", RECT{kMessageLeft, y, kViewWidth, kMaxContentRows});
    }
    y = cut.close(dc, y, colours.background, colours.text);
  }
  // Closing a cut may take back the last lines drawn: only the tasks still drawn count.
  if (cut.reached()) dueToday = drawnTaskDueOn(store_.tasks().head(), today);

  height_ = y + kContentMargin;
  return dueToday;
}
