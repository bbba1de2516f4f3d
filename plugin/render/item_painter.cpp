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

void drawHeaderBar(HDC dc, const ItemPicture& picture, const ItemCanvas& canvas, bool large, COLORREF todayText) {
  const HeaderLayout& layout = large ? kLargeHeader : kSmallHeader;
  const HeaderArt& art = canvas.headerArt;
  const LONG tab = picture.tab;
  SetBkMode(dc, TRANSPARENT);
  art.draw(dc, IDB_TOOLS_BUTTON, layout.tools.x, layout.tools.y);
  art.draw(dc, calendarIconId(large, tab == kCalendarTab), layout.calendarIcon.x, layout.calendarIcon.y);
  art.draw(dc, tasksIconId(large, tab == kTasksTab, picture.tasksToday), layout.tasksIcon.x, layout.tasksIcon.y);
  art.draw(dc, eventsIconId(large, tab == kSpecialEventsTab, picture.eventsToday), layout.eventsIcon.x,
           layout.eventsIcon.y);
  art.draw(dc, IDB_CATEGORY_BOX, layout.categoryBox[tab].x, layout.categoryBox[tab].y);
  drawTextInFont(dc, canvas.headerFont, kFrameFontHeight, 0, kFrameTextColor, picture.categoryFilter,
                 layout.categoryText[tab], DT_CENTER | DT_INTERNAL);
  if (tab == kTasksTab) {
    art.draw(dc, IDB_SORT_KEY_BOX, layout.sortBox.x, layout.sortBox.y);
    drawTextInFont(dc, canvas.headerFont, kFrameFontHeight, 0, kFrameTextColor, sortKeyName(picture.taskOrder.key),
                   layout.sortText, DT_CENTER | DT_INTERNAL);
    art.draw(dc, picture.taskOrder.direction != 0 ? IDB_SORT_DESCENDING : IDB_SORT_ASCENDING,
             layout.sortTriangle.x, layout.sortTriangle.y);
  }
  drawTextInFont(dc, canvas.headerFont, kTitleFontHeight, kBoldWeight, todayText, kTabTitles[tab], layout.title,
                 DT_LEFT | DT_BOTTOM | DT_INTERNAL);
  const POINT separator[2] = {{1, layout.separatorY}, {239, layout.separatorY}};
  drawPolyline(dc, todayText, separator, 2);
}

void fillRect(HDC dc, RECT rect, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.get());
}

// Composes the visible slice of VIEW in the back buffer; returns the offset clamped to the content.
LONG composeSlice(const ItemCanvas& canvas, const ViewContent& view, LONG offset, int itemHeight, int header,
                  int slice) {
  HDC buffer = canvas.backBuffer;
  const int content = view.height;
  if (itemHeight < header + content) {
    const LONG lowest = itemHeight - header - content;
    if (offset < lowest) offset = lowest;
    if (view.buffer) {
      int rows = std::min(slice, content + static_cast<int>(offset));
      BitBlt(buffer, 0, 0, kViewWidth, rows, view.buffer, 0, -offset, SRCCOPY);
    }
    if (offset < 0) drawModuleBitmap(buffer, canvas.module, IDB_CHEVRON_UP, kChevronX, kChevronUpY);
    if (offset > lowest)
      drawModuleBitmap(buffer, canvas.module, IDB_CHEVRON_DOWN, kChevronX, itemHeight - header - kChevronBottomMargin);
    return offset;
  }
  if (view.buffer && content > 0) BitBlt(buffer, 0, 0, kViewWidth, std::min(slice, content), view.buffer, 0, 0, SRCCOPY);
  return 0;
}

void drawUpdatingBox(HDC dc, const LOGFONTW& headerFont, int itemHeight) {
  const int top = itemHeight / 2 - 8;
  RECT box = {kUpdatingLeft, top, kUpdatingRight, top + kUpdatingHeight};
  fillRect(dc, box, kUpdatingFill);
  const POINT outline[5] = {{kUpdatingLeft, top},
                            {kUpdatingRight, top},
                            {kUpdatingRight, top + kUpdatingHeight},
                            {kUpdatingLeft, top + kUpdatingHeight},
                            {kUpdatingLeft, top}};
  drawPolyline(dc, kFrameTextColor, outline, 5);
  drawTextInFont(dc, headerFont, headerFont.lfHeight, kBoldWeight, kFrameTextColor, kUpdatingText, box,
                 DT_CENTER | DT_VCENTER | DT_INTERNAL);
}

}  // namespace

PaintOutcome paintItem(HWND window, const ItemPicture& picture, const ItemCanvas& canvas,
                       const TodaySettings& settings) {
  PaintOutcome outcome = {picture.scroll, false};
  PaintScope paint(window);
  HDC dc = paint.dc();
  const COLORREF todayText =
      static_cast<COLORREF>(SendMessageW(GetParent(window), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
  if (!dc) return outcome;
  const bool large = settings.barIcons != 0;
  const bool clearType = settings.noClearType == 0;
  const int header = headerHeightOf(settings);
  const int itemHeight = settings.itemHeight;
  const int slice = itemHeight - header + 1;

  if (!picture.scrollPaintOnly) {
    drawHeaderBar(dc, picture, canvas, large, todayText);
    outcome.headerDrawn = true;
  }
  if (canvas.backBuffer) {
    fillRect(canvas.backBuffer, RECT{0, 0, kBackBufferWidth, kBackBufferHeight},
             clearType ? kClearTypeBackground : kViewKeyColor);
    outcome.scroll = composeSlice(canvas, picture.view, picture.scroll, itemHeight, header, slice);
    if (clearType) {
      BitBlt(dc, 0, header - 1, kViewWidth, slice, canvas.backBuffer, 0, 0, SRCCOPY);
    } else {
      TransparentImage(dc, 0, header - 1, kViewWidth, slice, canvas.backBuffer, 0, 0, kViewWidth, slice,
                       kViewKeyColor);
    }
  }
  if (picture.updating) drawUpdatingBox(dc, canvas.headerFont, itemHeight);
  return outcome;
}
