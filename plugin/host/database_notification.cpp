// WM_DBNOTIFICATION of the item window: the store follows one changed record, views and item are redrawn.
#include <windows.h>
#include <windbase.h>

#include "host/handlers.h"
#include "host/item_window_resources.h"
#include "host/module_objects.h"
#include "host/view_refresh.h"
#include "pim/categories.h"
#include "pim/notification_refresh.h"
#include "render/item_painter.h"

namespace {

constexpr LONG kContentBandTopSmall = 17;
constexpr LONG kContentBandTopLarge = 23;

// The tab whose view shows the items of a tag.
LONG tabOfTag(DWORD tag) {
  if (tag == kAppointmentsTag) return kCalendarTab;
  if (tag == kTasksTag) return kTasksTab;
  return kSpecialEventsTab;
}

void redrawViewsOf(HWND window, DWORD tag) {
  if (tag == kAppointmentsTag) {
    redrawCalendarView(window);
  } else if (tag == kTasksTag) {
    // The calendar can show tasks too.
    redrawTasksView(window);
    redrawCalendarView(window);
  } else if (tag == kContactsTag) {
    redrawSpecialEventsView(window);
  }
}

void reloadCategories(HWND window, const ItemWindowResources& resources) {
  readCategories(itemStore, resources.categoriesOid, resources.categoriesDatabase.get());
  rebuildCategoryMenu(window, resources.categoryMenu.get());
  redrawCalendarView(window);
}

// True when the store changed.
bool applyItemChange(HWND window, DWORD tag, UINT kind, DWORD oid) {
  const int itemKind = static_cast<int>(tag);  // the tags number the item kinds
  bool changed = kind == DB_CEOID_RECORD_DELETED ? itemStore.removeItem(oid, itemKind)
                                                 : refreshItem(itemStore, oid, itemKind);
  if (changed) redrawViewsOf(window, tag);
  return changed;
}

void repaintContentBand(HWND window) {
  RECT band = {0, todaySettings.barIcons ? kContentBandTopLarge : kContentBandTopSmall, kBackBufferWidth,
               todaySettings.itemHeight};
  InvalidateRect(window, &band, TRUE);
  UpdateWindow(window);
}

}  // namespace

LRESULT onDatabaseNotification(HWND window, UINT, WPARAM, LPARAM lParam) {
  auto* notification = reinterpret_cast<CENOTIFICATION*>(lParam);
  ItemWindowResources* resources = resourcesOf(window);
  if (!notification || !resources) return 1;
  const DWORD tag = notification->dwParam;
  const UINT kind = notification->uType;
  const bool handledKind = kind == DB_CEOID_CREATED || kind == DB_CEOID_RECORD_DELETED || kind == DB_CEOID_CHANGED;
  if (handledKind && tag == kCategoriesTag) {
    reloadCategories(window, *resources);
  } else if (handledKind && tag >= kAppointmentsTag && tag <= kContactsTag) {
    bool changed = applyItemChange(window, tag, kind, notification->oid);
    // A created record shows at the next repaint; a changed or deleted one at once when its tab is shown.
    if (changed && kind != DB_CEOID_CREATED && itemWindowState.currentTab == tabOfTag(tag)) repaintContentBand(window);
  }
  CeFreeNotification(&resources->notifyRequests[tag >= 1 && tag <= 4 ? tag - 1 : 0], notification);
  return 1;
}
