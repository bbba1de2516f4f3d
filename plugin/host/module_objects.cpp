// Definitions of the module-level objects, in the order they are built at load (destroyed in reverse).
#include "host/module_objects.h"

LONG taskSortDirection = 1;
LONG taskSortKey = 0;  // due date

// Reads its sixteen values (repairing them) as the library loads.
TodaySettings todaySettings;
ItemStore itemStore(taskSortDirection, taskSortKey);
CalendarView calendarView(todaySettings, itemStore);
SpecialEventsView specialEventsView(todaySettings, itemStore);
TasksView tasksView(todaySettings, itemStore);
// Outlives every item window: a window created anew shows the tab and scroll offsets the last one had.
ItemWindowState itemWindowState;
