// The plug-in's module-level objects: built when the library is loaded, destroyed when it is unloaded.
#pragma once
#include <windows.h>

#include "host/item_window_state.h"
#include "pim/item_store.h"
#include "render/calendar_view.h"
#include "render/special_events_view.h"
#include "render/tasks_view.h"
#include "settings/today_settings.h"

extern LONG taskSortDirection;
extern LONG taskSortKey;

extern TodaySettings todaySettings;
extern ItemStore itemStore;
extern CalendarView calendarView;
extern SpecialEventsView specialEventsView;
extern TasksView tasksView;
extern ItemWindowState itemWindowState;
