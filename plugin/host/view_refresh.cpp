// The views' off-screen redraws and the category menu with the filters it resets.
#include "host/view_refresh.h"

#include <wchar.h>

#include "host/module_objects.h"
#include "pim/categories.h"

namespace {

const WCHAR kAllCategories[] = L"All";

}  // namespace

void redrawCalendarView(HWND window) {
  itemWindowState.calendarExpiry = calendarView.Rebuild(window, itemWindowState.moduleInstance);
}

void redrawTasksView(HWND window) {
  itemWindowState.tasksTodayFlag = tasksView.Rebuild(window, itemWindowState.moduleInstance);
}

void redrawSpecialEventsView(HWND window) {
  itemWindowState.eventsTodayFlag = specialEventsView.Rebuild(window, itemWindowState.moduleInstance);
}

void repaintWholeItem(HWND window) {
  InvalidateRect(window, NULL, TRUE);
  UpdateWindow(window);
}

void rebuildCategoryMenu(HWND window, HMENU categoryMenu) {
  fillCategoryMenu(categoryMenu ? GetSubMenu(categoryMenu, 0) : nullptr, itemStore);
  for (auto& filter : itemWindowState.categoryFilter) wcscpy(filter, kAllCategories);
  calendarView.SetCategoryFilter(itemWindowState.categoryFilter[kCalendarTab]);
  tasksView.SetCategoryFilter(itemWindowState.categoryFilter[kTasksTab]);
  specialEventsView.SetCategoryFilter(itemWindowState.categoryFilter[kSpecialEventsTab]);
  DrawMenuBar(window);
}
