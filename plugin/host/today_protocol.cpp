// The Today item protocol: the refresh query with its height report, the shell reset timer, the watermark.
#include <windows.h>
#include <oleauto.h>
#include <todaycmn.h>

#include "host/handlers.h"
#include "host/module_objects.h"
#include "host/timers.h"
#include "host/view_refresh.h"

namespace {

constexpr UINT kShellResetDelayMs = 1000;
constexpr LONG kWatermarkBottomLarge = 23;
constexpr LONG kWatermarkBottomSmall = 18;

bool sameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

void moveToNewDay(HWND window, const SYSTEMTIME& now) {
  DATE current = 0.0;
  DATE last = 0.0;
  SystemTimeToVariantTime(const_cast<SYSTEMTIME*>(&now), &current);
  // Before any height report the window has no last day: there is nothing to move.
  if (!SystemTimeToVariantTime(&itemWindowState.lastRefreshDay, &last)) last = current;
  itemStore.shiftDays(last, current);
  redrawTasksView(window);
  redrawSpecialEventsView(window);
  redrawCalendarView(window);
  itemWindowState.scrollPaintOnly = false;
  GetLocalTime(&itemWindowState.lastRefreshDay);
  repaintWholeItem(window);
}

}  // namespace

LRESULT onQueryRefreshCache(HWND window, UINT, WPARAM wParam, LPARAM) {
  auto* item = reinterpret_cast<TODAYLISTITEM*>(wParam);
  if (!item) return FALSE;
  const DWORD height = static_cast<DWORD>(todaySettings.itemHeight);
  bool changed = false;
  if (itemWindowState.heightReportPending) {
    itemWindowState.heightReportPending = false;
    item->cyp = height;
    changed = true;
  } else {
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (!sameDay(now, itemWindowState.lastRefreshDay)) {
      moveToNewDay(window, now);
      return FALSE;
    }
    DATE current = 0.0;
    SystemTimeToVariantTime(&now, &current);
    if (itemWindowState.calendarExpiry < current && todaySettings.appoPassedToday != 0) {
      redrawCalendarView(window);
      if (itemWindowState.currentTab == kCalendarTab) repaintWholeItem(window);
      return FALSE;
    }
  }
  if (item->cyp != height) changed = true;
  if (!changed) return FALSE;
  item->cyp = height;
  GetLocalTime(&itemWindowState.lastRefreshDay);
  if (itemWindowState.skipNextReset) {
    itemWindowState.skipNextReset = false;
    return TRUE;
  }
  itemWindowState.shellResetPending = true;
  SetTimer(window, ITEM_TIMER_SHELL_RESET, kShellResetDelayMs, NULL);
  return TRUE;
}

LRESULT onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (wParam == ITEM_TIMER_SHELL_RESET) {
    KillTimer(window, ITEM_TIMER_SHELL_RESET);
    itemWindowState.skipNextReset = true;
    itemWindowState.shellResetPending = false;
    SendMessageW(GetDesktopWindow(), WM_WININICHANGE, TODAY_RELOAD_ITEMS, 0);
    return 0;
  }
  if (wParam == ITEM_TIMER_SCROLL_UP || wParam == ITEM_TIMER_SCROLL_DOWN) return onScrollTimer(window, message, wParam, lParam);
  return 0;
}

LRESULT onEraseBackground(HWND window, UINT, WPARAM wParam, LPARAM) {
  TODAYDRAWWATERMARKINFO info = {};
  info.hdc = reinterpret_cast<HDC>(wParam);
  GetClientRect(window, &info.rc);
  info.hwnd = window;
  // In ClearType mode the views paint opaque white below the header band.
  if (!todaySettings.noClearType) info.rc.bottom = todaySettings.barIcons ? kWatermarkBottomLarge : kWatermarkBottomSmall;
  SendMessageW(GetParent(window), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
  return 1;
}
