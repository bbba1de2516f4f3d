// Painting the item: header bar, composed view slice with its chevrons, the "Updating..." box.
#include "render/item_painter.h"

#include <ce_extras.h>
#include <todaycmn.h>
#include <unique_handle.h>

#include <algorithm>

#include "render/header_art.h"
#include "render/view_common.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kFrameTextColor = RGB(0, 60, 123);
constexpr COLORREF kUpdatingFill = RGB(209, 218, 239);
constexpr LONG kTitleFontHeight = 13;
constexpr LONG kFrameFontHeight = 11;
constexpr int kChevronX = 225;
constexpr int kChevronUpY = 2;
constexpr int kChevronBottomMargin = 14;
constexpr int kUpdatingLeft = 50;
constexpr int kUpdatingRight = 190;
constexpr int kUpdatingHeight = 16;
const WCHAR kUpdatingText[] = L"Updating...";

const WCHAR* const kTabTitles[kTabCount] = {L"Calendar", L"Tasks", L"Special Events"};
const WCHAR* const kSortKeyNames[] = {L"Due date", L"Importance", L"Complete", L"Sensitivity", L"Subject"};

struct Point {
  int x, y;
};

// Positions of the header of one icon size.
struct HeaderLayout {
  Point tools;
  Point calendarIcon;
  Point tasksIcon;
  Point eventsIcon;
  Point categoryBox[kTabCount];
  RECT categoryText[kTabCount];
  Point sortBox;
  RECT sortText;
  Point sortTriangle;
  RECT title;
  int separatorY;
};

const HeaderLayout kSmallHeader = {
    {168, 1}, {189, 1}, {206, 1}, {223, 1},
    {{57, 1}, {44, 1}, {88, 1}},
    {{58, 3, 99, 24}, {45, 3, 87, 24}, {89, 3, 131, 24}},
    {90, 1}, {92, 3, 139, 24}, {141, 1},
    {2, 0, 160, 16}, 16,
};

const HeaderLayout kLargeHeader = {
    {144, 7}, {160, 1}, {187, 1}, {214, 1},
    {{57, 7}, {38, 7}, {88, 7}},
    {{58, 9, 99, 24}, {39, 9, 81, 24}, {89, 9, 131, 24}},
    {82, 7}, {83, 9, 132, 24}, {133, 7},
    {2, 0, 160, 21}, 22,
};

const WCHAR* sortKeyName(LONG key) {
  if (key < 0 || key >= static_cast<LONG>(sizeof kSortKeyNames / sizeof kSortKeyNames[0])) return kSortKeyNames[0];
  return kSortKeyNames[key];
}

// Text in a font made from the header description for this drawing only.
void drawTextInFont(HDC dc, const LOGFONTW& description, LONG height, LONG weight, COLORREF colour,
                    const WCHAR* text, RECT rect, UINT format) {
  LOGFONTW font = description;
  font.lfHeight = height;
  font.lfWeight = weight;
  UniqueFont owned(CreateFontIndirectW(&font));
  SelectedObject selected(dc, owned.get());
  SetTextColor(dc, colour);
  DrawTextW(dc, text, -1, &rect, format);
}

void drawPolyline(HDC dc, COLORREF colour, const POINT* points, int count) {
  UniquePen pen(CreatePen(PS_SOLID, 1, colour));
  SelectedObject selected(dc, pen.get());
  Polyline(dc, points, count);
}

int tasksIconId(bool large, bool shown, bool flagged) {
  if (large) return shown ? IDB_TASKS_LARGE_SHOWN : flagged ? IDB_TASKS_LARGE_TODAY : IDB_TASKS_LARGE;
  return shown ? IDB_TASKS_SMALL_SHOWN : flagged ? IDB_TASKS_SMALL_TODAY : IDB_TASKS_SMALL;
}

int eventsIconId(bool large, bool shown, bool flagged) {
  if (large) return shown ? IDB_EVENTS_LARGE_SHOWN : flagged ? IDB_EVENTS_LARGE_TODAY : IDB_EVENTS_LARGE;
  return shown ? IDB_EVENTS_SMALL_SHOWN : flagged ? IDB_EVENTS_SMALL_TODAY : IDB_EVENTS_SMALL;
}

int calendarIconId(bool large, bool shown) {
  if (large) return shown ? IDB_CALENDAR_LARGE_SHOWN : IDB_CALENDAR_LARGE;
  return shown ? IDB_CALENDAR_SMALL_SHOWN : IDB_CALENDAR_SMALL;
}

void drawHeaderBar(HDC dc, ItemWindowState& state, bool large, TaskOrder taskOrder, COLORREF todayText) {
  const HeaderLayout& layout = large ? kLargeHeader : kSmallHeader;
  const HeaderArt& art = state.headerArt;
  const LONG tab = state.currentTab;
  SetBkMode(dc, TRANSPARENT);
  art.draw(dc, IDB_TOOLS_BUTTON, layout.tools.x, layout.tools.y);
  if (tab == kSpecialEventsTab) state.eventsTodayFlag = 0;
  art.draw(dc, calendarIconId(large, tab == kCalendarTab), layout.calendarIcon.x, layout.calendarIcon.y);
  art.draw(dc, tasksIconId(large, tab == kTasksTab, state.tasksTodayFlag != 0), layout.tasksIcon.x,
           layout.tasksIcon.y);
  art.draw(dc, eventsIconId(large, tab == kSpecialEventsTab, state.eventsTodayFlag != 0), layout.eventsIcon.x,
           layout.eventsIcon.y);
  art.draw(dc, IDB_CATEGORY_BOX, layout.categoryBox[tab].x, layout.categoryBox[tab].y);
  drawTextInFont(dc, state.headerFont, kFrameFontHeight, 0, kFrameTextColor, state.categoryFilter[tab],
                 layout.categoryText[tab], DT_CENTER | DT_INTERNAL);
  if (tab == kTasksTab) {
    art.draw(dc, IDB_SORT_KEY_BOX, layout.sortBox.x, layout.sortBox.y);
    drawTextInFont(dc, state.headerFont, kFrameFontHeight, 0, kFrameTextColor, sortKeyName(taskOrder.key),
                   layout.sortText, DT_CENTER | DT_INTERNAL);
    art.draw(dc, taskOrder.direction != 0 ? IDB_SORT_DESCENDING : IDB_SORT_ASCENDING, layout.sortTriangle.x,
             layout.sortTriangle.y);
    state.tasksTodayFlag = 0;
  }
  drawTextInFont(dc, state.headerFont, kTitleFontHeight, kBoldWeight, todayText, kTabTitles[tab], layout.title,
                 DT_LEFT | DT_BOTTOM | DT_INTERNAL);
  const POINT separator[2] = {{1, layout.separatorY}, {239, layout.separatorY}};
  drawPolyline(dc, todayText, separator, 2);
}

void fillRect(HDC dc, RECT rect, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.get());
}

// Composes the visible slice of VIEW in the back buffer; returns nothing, writes the clamped offset.
void composeSlice(ItemWindowState& state, const ViewContent& view, LONG& offset, int itemHeight, int header,
                  int slice) {
  HDC buffer = state.backBuffer.dc();
  const int content = view.height;
  if (itemHeight < header + content) {
    const LONG lowest = itemHeight - header - content;
    if (offset < lowest) offset = lowest;
    if (view.buffer) {
      int rows = std::min(slice, content + static_cast<int>(offset));
      BitBlt(buffer, 0, 0, kViewWidth, rows, view.buffer, 0, -offset, SRCCOPY);
    }
    if (offset < 0) drawModuleBitmap(buffer, state.moduleInstance, IDB_CHEVRON_UP, kChevronX, kChevronUpY);
    if (offset > lowest)
      drawModuleBitmap(buffer, state.moduleInstance, IDB_CHEVRON_DOWN, kChevronX,
                       itemHeight - header - kChevronBottomMargin);
  } else {
    offset = 0;
    if (view.buffer && content > 0) BitBlt(buffer, 0, 0, kViewWidth, std::min(slice, content), view.buffer, 0, 0, SRCCOPY);
  }
}

void drawUpdatingBox(HDC dc, const ItemWindowState& state, int itemHeight) {
  const int top = itemHeight / 2 - 8;
  RECT box = {kUpdatingLeft, top, kUpdatingRight, top + kUpdatingHeight};
  fillRect(dc, box, kUpdatingFill);
  const POINT outline[5] = {{kUpdatingLeft, top},
                            {kUpdatingRight, top},
                            {kUpdatingRight, top + kUpdatingHeight},
                            {kUpdatingLeft, top + kUpdatingHeight},
                            {kUpdatingLeft, top}};
  drawPolyline(dc, kFrameTextColor, outline, 5);
  drawTextInFont(dc, state.headerFont, state.headerFont.lfHeight, kBoldWeight, kFrameTextColor, kUpdatingText, box,
                 DT_CENTER | DT_VCENTER | DT_INTERNAL);
}

}  // namespace

void paintItem(HWND window, ItemWindowState& state, const TodaySettings& settings, TaskOrder taskOrder,
               const ViewContent (&views)[kTabCount]) {
  {
    PaintScope paint(window);
    HDC dc = paint.dc();
    const COLORREF todayText =
        static_cast<COLORREF>(SendMessageW(GetParent(window), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
    const LONG tab = (state.currentTab >= 0 && state.currentTab < kTabCount) ? state.currentTab : LONG{kCalendarTab};
    const ViewContent& view = views[tab];
    LONG& offset = scrollOf(state, tab);
    const bool large = settings.barIcons != 0;
    const bool clearType = settings.noClearType == 0;
    const int header = headerHeightOf(settings);
    const int itemHeight = settings.itemHeight;
    const int slice = itemHeight - header + 1;

    if (dc && !state.scrollPaintOnly) drawHeaderBar(dc, state, large, taskOrder, todayText);
    if (dc && !state.backBuffer.empty()) {
      fillRect(state.backBuffer.dc(), RECT{0, 0, kBackBufferWidth, kBackBufferHeight},
               clearType ? kClearTypeBackground : kViewKeyColor);
      composeSlice(state, view, offset, itemHeight, header, slice);
      if (clearType) {
        BitBlt(dc, 0, header - 1, kViewWidth, slice, state.backBuffer.dc(), 0, 0, SRCCOPY);
      } else {
        TransparentImage(dc, 0, header - 1, kViewWidth, slice, state.backBuffer.dc(), 0, 0, kViewWidth, slice,
                         kViewKeyColor);
      }
    }
    if (dc && state.shellResetPending) drawUpdatingBox(dc, state, itemHeight);
  }
  state.scrollPaintOnly = 0;
}
