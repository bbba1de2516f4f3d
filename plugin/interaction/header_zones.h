// The header bar's tap zones for small and large icons, tested in a fixed order.
#pragma once
#include <windows.h>

enum class HeaderAction {
  kCategoryMenu,
  kReverseSortDirection,
  kTaskSortMenu,
  kToolsMenu,
  kShowCalendar,
  kShowTasks,
  kShowSpecialEvents,
};

constexpr LONG kAnyTab = -1;
// A menu of a zone without an anchor opens at the tap.
constexpr LONG kAtTap = -1;
// Anchored menus open under the header box: at the window's top + this.
constexpr LONG kAnchoredMenuTop = 22;

struct HeaderZone {
  LONG tab;  // the tab on which the zone exists, or kAnyTab
  LONG left, right, top, bottom;  // bounds inclusive
  HeaderAction action;
  LONG menuLeft;  // x of an anchored menu's left edge in the window, or kAtTap
};

// The first zone that holds (x, y) while TAB is shown, for the icon size; nullptr when none does.
const HeaderZone* findHeaderZone(bool largeIcons, LONG tab, LONG x, LONG y);
