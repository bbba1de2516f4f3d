// The item window's module-wide state: what a window created anew takes over (tab, scroll offsets, flags,
// filters, the header font), kept while the library is loaded.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "render/item_tabs.h"

constexpr size_t kCategoryFilterChars = 256;
constexpr DATE kInitialCalendarExpiry = 80000.0;

struct ItemWindowState {
  HINSTANCE moduleInstance = nullptr;
  LONG currentTab = kCalendarTab;
  LONG calendarScroll = 0;
  LONG tasksScroll = 0;
  LONG eventsScroll = 0;
  bool scrollPaintOnly = false;
  bool heightReportPending = false;
  SYSTEMTIME lastRefreshDay = {};
  DATE calendarExpiry = kInitialCalendarExpiry;
  bool shellResetPending = false;
  bool skipNextReset = false;
  bool tasksTodayFlag = false;
  bool eventsTodayFlag = false;
  DWORD selectedOid = 0;
  DWORD selectedKind = 0;
  WCHAR categoryFilter[kTabCount][kCategoryFilterChars] = {};
  // A description, not a handle: the options dialog sets its height whether a window exists or not.
  LOGFONTW headerFont = {};
};

// The scroll offset of a tab.
inline LONG& scrollOf(ItemWindowState& state, LONG tab) {
  if (tab == kTasksTab) return state.tasksScroll;
  if (tab == kSpecialEventsTab) return state.eventsScroll;
  return state.calendarScroll;
}
