// The item window's paint: the header bar over the watermark, the visible slice of the current view.
#pragma once
#include <windows.h>

#include "render/header_art.h"
#include "render/item_tabs.h"
#include "settings/today_settings.h"

constexpr int kHeaderHeightSmall = 18;
constexpr int kHeaderHeightLarge = 24;
// The surface the visible slice is composed in before one copy to the screen.
constexpr int kBackBufferWidth = 240;
constexpr int kBackBufferHeight = 280;

inline int headerHeightOf(const TodaySettings& settings) {
  return settings.barIcons ? kHeaderHeightLarge : kHeaderHeightSmall;
}

// What the painter copies from a view: its content height and the DC holding the content.
struct ViewContent {
  int height = 0;
  HDC buffer = nullptr;
};

struct TaskOrder {
  LONG key = 0;
  LONG direction = 1;
};

// What one paint shows: the shown tab with its view, and what the header bar draws for it.
struct ItemPicture {
  LONG tab = kCalendarTab;
  LONG scroll = 0;  // of the shown tab
  ViewContent view;  // of the shown tab
  const WCHAR* categoryFilter = L"";  // of the shown tab
  TaskOrder taskOrder;
  bool tasksToday = false;
  bool eventsToday = false;
  bool scrollPaintOnly = false;  // a scroll step's paint leaves the header bar as it is
  bool updating = false;  // the "Updating..." box goes over the item
};

// What a paint draws with: the item window's drawing resources and the module holding the chevrons.
struct ItemCanvas {
  HDC backBuffer;  // nullptr when the window has none
  const HeaderArt& headerArt;
  const LOGFONTW& headerFont;
  HINSTANCE module;
};

// What a paint leaves for the item to keep.
struct PaintOutcome {
  LONG scroll;  // the shown tab's offset, clamped to its content
  bool headerDrawn;  // the shown tab's icon was drawn as shown, so its today flag is spent
};

// Paints the item, BeginPaint to EndPaint.
PaintOutcome paintItem(HWND window, const ItemPicture& picture, const ItemCanvas& canvas,
                       const TodaySettings& settings);
