// The item's three tabs, numbered as the header bar draws them and the item keeps the shown one.
#pragma once

enum ItemTab { kCalendarTab = 0, kTasksTab = 1, kSpecialEventsTab = 2, kTabCount = 3 };
