// The item's redraws after taps and commands, and the resorting of the tasks.
#include "interaction/item_redraw.h"

#include "host/module_objects.h"
#include "host/view_refresh.h"
#include "render/item_painter.h"

ViewArea shownViewArea() {
  const LONG tab = itemWindowState.currentTab;
  const LONG content = tab == kTasksTab           ? tasksView.GetHeight()
                       : tab == kSpecialEventsTab ? specialEventsView.GetHeight()
                                                  : calendarView.GetHeight();
  return ViewArea{headerHeightOf(todaySettings), todaySettings.itemHeight, content};
}

void redrawWholeItem(HWND window) {
  itemWindowState.scrollPaintOnly = false;
  repaintWholeItem(window);
}

void redrawScrolledView(HWND window, const ViewArea& area) {
  itemWindowState.scrollPaintOnly = true;
  RECT view = {0, area.header - 1, kBackBufferWidth, area.itemHeight};
  InvalidateRect(window, &view, TRUE);
  UpdateWindow(window);
}

void reorderTasks(HWND window) {
  itemStore.resortTasks(taskSortDirection, taskSortKey);
  redrawTasksView(window);
  redrawWholeItem(window);
}
