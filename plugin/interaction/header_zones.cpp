// The two zone tables of the header bar, in the order a tap tests them.
#include "interaction/header_zones.h"

#include "render/item_tabs.h"

namespace {

const HeaderZone kSmallIconZones[] = {
    {kTasksTab, 44, 86, 2, 15, HeaderAction::kCategoryMenu, kAtTap},
    {kTasksTab, 142, 149, 1, 15, HeaderAction::kReverseSortDirection, kAtTap},
    {kTasksTab, 91, 140, 1, 15, HeaderAction::kTaskSortMenu, kAtTap},
    {kCalendarTab, 58, 99, 2, 15, HeaderAction::kCategoryMenu, kAtTap},
    {kAnyTab, 168, 182, 1, 15, HeaderAction::kToolsMenu, kAtTap},
    {kAnyTab, 223, 238, 1, 14, HeaderAction::kShowSpecialEvents, kAtTap},
    {kAnyTab, 206, 221, 1, 14, HeaderAction::kShowTasks, kAtTap},
    {kAnyTab, 189, 203, 1, 14, HeaderAction::kShowCalendar, kAtTap},
    {kSpecialEventsTab, 88, 135, 2, 15, HeaderAction::kCategoryMenu, kAtTap},
};

const HeaderZone kLargeIconZones[] = {
    {kCalendarTab, 58, 105, 7, 21, HeaderAction::kCategoryMenu, 57},
    {kSpecialEventsTab, 88, 135, 7, 21, HeaderAction::kCategoryMenu, 87},
    {kTasksTab, 38, 81, 7, 21, HeaderAction::kCategoryMenu, 37},
    {kTasksTab, 133, 141, 7, 22, HeaderAction::kReverseSortDirection, kAtTap},
    {kTasksTab, 83, 132, 7, 21, HeaderAction::kTaskSortMenu, 82},
    {kAnyTab, 144, 157, 6, 21, HeaderAction::kToolsMenu, 143},
    {kAnyTab, 214, 238, 1, 21, HeaderAction::kShowSpecialEvents, kAtTap},
    {kAnyTab, 187, 211, 1, 21, HeaderAction::kShowTasks, kAtTap},
    {kAnyTab, 160, 184, 1, 21, HeaderAction::kShowCalendar, kAtTap},
};

template <size_t Count>
const HeaderZone* findIn(const HeaderZone (&zones)[Count], LONG tab, LONG x, LONG y) {
  for (const HeaderZone& zone : zones)
    if ((zone.tab == kAnyTab || zone.tab == tab) && x >= zone.left && x <= zone.right && y >= zone.top &&
        y <= zone.bottom)
      return &zone;
  return nullptr;
}

}  // namespace

const HeaderZone* findHeaderZone(bool largeIcons, LONG tab, LONG x, LONG y) {
  return largeIcons ? findIn(kLargeIconZones, tab, x, y) : findIn(kSmallIconZones, tab, x, y);
}
