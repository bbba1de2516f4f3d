// WM_LBUTTONDOWN of the item window: header zones, the scroll chevrons, items opened, tap-and-hold menus.
#include <windows.h>
#include <aygshell.h>

#include "host/handlers.h"
#include "host/item_window_resources.h"
#include "host/module_objects.h"
#include "host/timers.h"
#include "interaction/header_zones.h"
#include "interaction/item_redraw.h"
#include "interaction/launching.h"
#include "interaction/menus.h"
#include "interaction/pim_actions.h"
#include "pim/task_order.h"

namespace {

constexpr UINT kScrollPeriodMs = 70;
// The chevrons' column and rows (the down one measured from the item's bottom, the up one from the header).
constexpr LONG kChevronLeft = 224;
constexpr LONG kChevronRight = 237;
constexpr LONG kDownChevronTop = 15;
constexpr LONG kDownChevronBottom = 3;
constexpr LONG kUpChevronTop = 2;
constexpr LONG kUpChevronBottom = 12;
// The completion box of a task line, against the top of its band.
constexpr LONG kCompletionBoxLeft = 30;
constexpr LONG kCompletionBoxRight = 38;
constexpr LONG kCompletionBoxTop = 3;
constexpr LONG kCompletionBoxBottom = 11;

enum OnClick { kTapMenus = 0, kOpenItem = 1, kOpenSoftware = 2 };

void showTab(HWND window, LONG tab) {
  if (itemWindowState.currentTab == tab) return;
  itemWindowState.currentTab = tab;
  redrawWholeItem(window);
}

void reverseSortDirection(HWND window) {
  taskSortDirection = taskSortDirection == kSortAscending ? kSortDescending : kSortAscending;
  reorderTasks(window);
}

void onHeaderZone(HWND window, const HeaderZone& zone, LONG x, LONG y) {
  const bool anchored = zone.menuLeft != kAtTap;
  const LONG menuX = anchored ? zone.menuLeft : x;
  const LONG menuY = anchored ? kAnchoredMenuTop : y;
  switch (zone.action) {
    case HeaderAction::kCategoryMenu:
      showMenuInWindow(window, windowMenu(window, &ItemWindowResources::categoryMenu), menuX, menuY);
      break;
    case HeaderAction::kTaskSortMenu:
      showMenuInWindow(window, windowMenu(window, &ItemWindowResources::taskSortMenu), menuX, menuY);
      break;
    case HeaderAction::kToolsMenu:
      showToolsMenu(window, menuX, menuY);
      break;
    case HeaderAction::kReverseSortDirection:
      reverseSortDirection(window);
      break;
    case HeaderAction::kShowCalendar:
      showTab(window, kCalendarTab);
      break;
    case HeaderAction::kShowTasks:
      showTab(window, kTasksTab);
      break;
    case HeaderAction::kShowSpecialEvents:
      showTab(window, kSpecialEventsTab);
      break;
  }
}

// True when the tap became a tap-and-hold.
bool heldForContextMenu(HWND window, LONG x, LONG y) {
  SHRGINFO gesture = {};
  gesture.cbSize = sizeof gesture;  // 20 on the device
  gesture.hwndClient = window;
  gesture.ptDown.x = x;
  gesture.ptDown.y = y;
  gesture.dwFlags = SHRG_RETURNCMD;
  return SHRecognizeGesture(&gesture) == GN_CONTEXTMENU;
}

// A tap on a chevron starts its timer unless the content already stands at that end; false off the chevrons.
bool onChevron(HWND window, const ViewArea& area, LONG scroll, LONG x, LONG y) {
  if (!area.scrolls() || x < kChevronLeft || x > kChevronRight) return false;
  if (y >= area.itemHeight - kDownChevronTop && y <= area.itemHeight - kDownChevronBottom) {
    if (scroll > area.lowestOffset()) SetTimer(window, ITEM_TIMER_SCROLL_DOWN, kScrollPeriodMs, NULL);
    return true;
  }
  if (y >= area.header + kUpChevronTop && y <= area.header + kUpChevronBottom) {
    if (scroll < 0) SetTimer(window, ITEM_TIMER_SCROLL_UP, kScrollPeriodMs, NULL);
    return true;
  }
  return false;
}

struct TapHit {
  bool found = false;
  DWORD oid = 0;
  bool onCompletionBox = false;
};

TapHit hitTest(LONG tab, LONG x, LONG content) {
  TapHit hit;
  if (tab == kTasksTab) {
    const TaskEntry* task = itemStore.hitTestTask(content, &hit.oid);
    hit.found = task != nullptr;
    hit.onCompletionBox = task && x >= kCompletionBoxLeft && x <= kCompletionBoxRight &&
                          content >= task->bandTop + kCompletionBoxTop && content <= task->bandTop + kCompletionBoxBottom;
  } else if (tab == kSpecialEventsTab) {
    hit.found = itemStore.hitTestSpecialEvent(content, &hit.oid);
  } else {
    hit.found = itemStore.hitTestAppointment(content, &hit.oid);
  }
  return hit;
}

void select(DWORD oid, LONG tab) {
  itemWindowState.selectedOid = oid;
  itemWindowState.selectedKind = static_cast<DWORD>(tab);  // the tabs number the item kinds
}

// True when the tap on the item was handled; false sends it on to the empty-area handling.
bool onItem(HWND window, LONG tab, const TapHit& hit, LONG x, LONG y) {
  if (hit.onCompletionBox) {
    openPimItem(hit.oid, kTaskKind, kToggleCompletion);
    return true;
  }
  if (todaySettings.onClick == kTapMenus) {
    if (!heldForContextMenu(window, x, y)) return false;
    select(hit.oid, tab);
    showItemMenu(window, tab, x, y);
    return true;
  }
  if (todaySettings.onClick == kOpenItem) {
    select(hit.oid, tab);
    openPimItem(hit.oid, static_cast<DWORD>(tab), kDisplayItem);
    return true;
  }
  return false;
}

LRESULT onViewArea(HWND window, LONG x, LONG y) {
  const LONG tab = itemWindowState.currentTab;
  const ViewArea area = shownViewArea();
  const LONG scroll = scrollOf(itemWindowState, tab);
  if (onChevron(window, area, scroll, x, y)) return 0;
  const LONG content = y - scroll - area.header;
  if (todaySettings.onClick == kOpenSoftware && content > 0) {
    launchProgramOfTab(window, tab);
    return 1;
  }
  const TapHit hit = hitTest(tab, x, content);
  if (hit.found && onItem(window, tab, hit, x, y)) return 0;
  if (heldForContextMenu(window, x, y))
    showMenuInWindow(window, windowMenu(window, &ItemWindowResources::emptyAreaMenu), x, y);
  return 0;
}

}  // namespace

LRESULT onStylusDown(HWND window, UINT, WPARAM, LPARAM lParam) {
  const LONG x = LOWORD(lParam);
  const LONG y = HIWORD(lParam);
  if (const HeaderZone* zone = findHeaderZone(todaySettings.barIcons != 0, itemWindowState.currentTab, x, y)) {
    onHeaderZone(window, *zone, x, y);
    return 0;
  }
  return onViewArea(window, x, y);
}
