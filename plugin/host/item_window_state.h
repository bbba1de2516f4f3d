// The item window's module-wide state: tab, scroll offsets, flags, filters, drawing resources, databases.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <windbase.h>

#include "render/gdi_guards.h"
#include "render/header_art.h"

enum ItemTab { kCalendarTab = 0, kTasksTab = 1, kSpecialEventsTab = 2, kTabCount = 3 };

constexpr size_t kCategoryFilterChars = 256;
constexpr int kBackBufferWidth = 240;
constexpr int kBackBufferHeight = 280;
constexpr DATE kInitialCalendarExpiry = 80000.0;

// A popup menu loaded from the module, destroyed when its owner ends.
class UniqueMenu {
 public:
  UniqueMenu() = default;
  UniqueMenu(const UniqueMenu&) = delete;
  UniqueMenu& operator=(const UniqueMenu&) = delete;
  ~UniqueMenu() { reset(); }
  void reset(HMENU menu = nullptr) {
    if (menu_) DestroyMenu(menu_);
    menu_ = menu;
  }
  HMENU get() const { return menu_; }

 private:
  HMENU menu_ = nullptr;
};

// An open database handle (INVALID_HANDLE_VALUE when none), closed when its owner ends.
class UniqueDatabase {
 public:
  UniqueDatabase() = default;
  UniqueDatabase(const UniqueDatabase&) = delete;
  UniqueDatabase& operator=(const UniqueDatabase&) = delete;
  ~UniqueDatabase() { reset(); }
  void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (handle_ != INVALID_HANDLE_VALUE && handle_ != NULL) CloseHandle(handle_);
    handle_ = handle ? handle : INVALID_HANDLE_VALUE;
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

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
