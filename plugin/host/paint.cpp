// WM_PAINT of the item window: hands the painter what the shown tab draws, keeps what the paint writes back.
#include <windows.h>

#include "host/handlers.h"
#include "host/item_window_resources.h"
#include "host/module_objects.h"
#include "render/item_painter.h"

namespace {

ViewContent contentOf(LONG tab) {
  if (tab == kTasksTab) return {tasksView.GetHeight(), tasksView.GetBufferDC()};
  if (tab == kSpecialEventsTab) return {specialEventsView.GetHeight(), specialEventsView.GetBufferDC()};
  return {calendarView.GetHeight(), calendarView.GetBufferDC()};
}

ItemPicture pictureOf(const ItemWindowState& state, LONG tab, LONG scroll) {
  ItemPicture picture;
  picture.tab = tab;
  picture.scroll = scroll;
  picture.view = contentOf(tab);
  picture.categoryFilter = state.categoryFilter[tab];
  picture.taskOrder = TaskOrder{taskSortKey, taskSortDirection};
  picture.tasksToday = state.tasksTodayFlag;
  picture.eventsToday = state.eventsTodayFlag;
  picture.scrollPaintOnly = state.scrollPaintOnly;
  picture.updating = state.shellResetPending;
  return picture;
}

}  // namespace

LRESULT onPaint(HWND window, UINT, WPARAM, LPARAM) {
  ItemWindowState& state = itemWindowState;
  const ItemWindowResources* resources = resourcesOf(window);
  if (!resources) {
    ValidateRect(window, NULL);
    return 0;
  }
  const LONG tab = state.currentTab >= 0 && state.currentTab < kTabCount ? state.currentTab : LONG{kCalendarTab};
  const ItemCanvas canvas = {resources->backBuffer.dc(), resources->headerArt, state.headerFont,
                             state.moduleInstance};
  LONG& scroll = scrollOf(state, tab);
  const PaintOutcome outcome = paintItem(window, pictureOf(state, tab, scroll), canvas, todaySettings);
  scroll = outcome.scroll;
  if (outcome.headerDrawn && tab == kTasksTab) state.tasksTodayFlag = false;
  if (outcome.headerDrawn && tab == kSpecialEventsTab) state.eventsTodayFlag = false;
  state.scrollPaintOnly = false;
  return 0;
}
