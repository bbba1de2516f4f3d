// The item window's module-wide state: tab, scroll offsets, flags, filters, drawing resources, databases.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <windbase.h>

#include <unique_handle.h>
#include "render/header_art.h"

enum ItemTab { kCalendarTab = 0, kTasksTab = 1, kSpecialEventsTab = 2, kTabCount = 3 };

constexpr size_t kCategoryFilterChars = 256;
constexpr int kBackBufferWidth = 240;
constexpr int kBackBufferHeight = 280;
constexpr DATE kInitialCalendarExpiry = 80000.0;

// Notification tags of the four watched databases (dwParam of their requests and notifications).
enum NotificationTag : DWORD {
  kAppointmentsTag = 1,
  kTasksTag = 2,
  kContactsTag = 3,
  kCategoriesTag = 4,
};

struct ItemWindowState {
  HINSTANCE moduleInstance = nullptr;
  LONG currentTab = kCalendarTab;
  LONG calendarScroll = 0;
  LONG tasksScroll = 0;
  LONG eventsScroll = 0;
  LONG scrollPaintOnly = 0;
  LONG heightReportPending = 0;
  SYSTEMTIME lastRefreshDay = {};
  DATE calendarExpiry = kInitialCalendarExpiry;
  BYTE shellResetPending = 0;
  BYTE skipNextReset = 0;
  BYTE tasksTodayFlag = 0;
  BYTE eventsTodayFlag = 0;
  DWORD selectedOid = 0;
  DWORD selectedKind = 0;
  WCHAR categoryFilter[kTabCount][kCategoryFilterChars] = {};

  // The watched databases; the requests are indexed by tag - 1. Declared so that, as in tear-down, the
  // bitmaps go first, then the back buffer, the menus (118, 119, 120, 141, 164, 166) and the databases.
  CENOTIFYREQUEST notifyRequests[4] = {};
  UniqueDatabase categoriesDatabase;
  UniqueDatabase contactsDatabase;
  UniqueDatabase tasksDatabase;
  UniqueDatabase appointmentsDatabase;

  // Drawing resources, made by start-up and released by tear-down.
  UniqueMenu categoryMenu;
  UniqueMenu taskSortMenu;
  UniqueMenu contactMenu;
  UniqueMenu emptyAreaMenu;
  UniqueMenu taskMenu;
  UniqueMenu appointmentMenu;
  LOGFONTW headerFont = {};
  BitmapDC backBuffer;
  HeaderArt headerArt;
  CEOID categoriesOid = 0;
  bool comInitialized = false;
};

// The scroll offset of a tab.
inline LONG& scrollOf(ItemWindowState& state, LONG tab) {
  if (tab == kTasksTab) return state.tasksScroll;
  if (tab == kSpecialEventsTab) return state.eventsScroll;
  return state.calendarScroll;
}
