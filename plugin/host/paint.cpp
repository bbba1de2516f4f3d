// WM_PAINT of the item window: hands the views' content and the window state to the painter.
#include <windows.h>

#include "host/handlers.h"
#include "host/module_objects.h"
#include "render/item_painter.h"

LRESULT onPaint(HWND window, UINT, WPARAM, LPARAM) {
  const ViewContent views[kTabCount] = {
      {calendarView.GetHeight(), calendarView.GetBufferDC()},
      {tasksView.GetHeight(), tasksView.GetBufferDC()},
      {specialEventsView.GetHeight(), specialEventsView.GetBufferDC()},
  };
  paintItem(window, itemWindowState, todaySettings, TaskOrder{taskSortKey, taskSortDirection}, views);
  return 0;
}
