// The item window's paint: the header bar over the watermark, the visible slice of the current view.
#pragma once
#include <windows.h>

#include "host/item_window_state.h"
#include "settings/today_settings.h"

constexpr int kHeaderHeightSmall = 18;
constexpr int kHeaderHeightLarge = 24;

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

// Paints the item (BeginPaint to EndPaint); writes back the clamped scroll offset of the current tab, the
// cleared today flag of the shown tab and the cleared scrollPaintOnly.
void paintItem(HWND window, ItemWindowState& state, const TodaySettings& settings, TaskOrder taskOrder,
               const ViewContent (&views)[kTabCount]);
