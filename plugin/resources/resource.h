// Resource identifiers of the plug-in Norvane.dll (bitmaps, icons, menus, dialogs), shared by its code and script.
#pragma once

// Icons of the calendar and tasks views' lines.
#define IDI_REMINDER 109
#define IDI_PRIVATE 110
#define IDI_HIGH_IMPORTANCE 111
#define IDI_LOW_IMPORTANCE 130

// Counter glyphs of the calendar view's day separators (10 x 10).
#define IDB_APPOINTMENT_GLYPH 152
#define IDB_TASK_GLYPH 153

// Header bar bitmaps: the tab icons of both sizes, the tools button, the sort and category boxes.
#define IDB_EVENTS_LARGE 124
#define IDB_CALENDAR_LARGE 125
#define IDB_TASKS_LARGE 126
#define IDB_EVENTS_LARGE_SHOWN 127
#define IDB_CALENDAR_LARGE_SHOWN 128
#define IDB_TASKS_LARGE_SHOWN 129
#define IDB_EVENTS_LARGE_TODAY 132
#define IDB_TASKS_LARGE_TODAY 139
#define IDB_CALENDAR_SMALL 142
#define IDB_TASKS_SMALL 143
#define IDB_EVENTS_SMALL 144
#define IDB_EVENTS_SMALL_SHOWN 145
#define IDB_CALENDAR_SMALL_SHOWN 146
#define IDB_TASKS_SMALL_SHOWN 147
#define IDB_EVENTS_SMALL_TODAY 149
#define IDB_TASKS_SMALL_TODAY 150
#define IDB_SORT_DESCENDING 160
#define IDB_SORT_ASCENDING 161
#define IDB_SORT_KEY_BOX 163
#define IDB_CATEGORY_BOX 167
#define IDB_TOOLS_BUTTON 170
// Scroll chevrons of the view area (13 x 12).
#define IDB_CHEVRON_DOWN 112
#define IDB_CHEVRON_UP 113

// Popup menus of the item.
#define IDM_APPOINTMENT_MENU 118
#define IDM_TASK_MENU 119
#define IDM_EMPTY_AREA_MENU 120
#define IDM_CONTACT_MENU 141
#define IDM_TASK_SORT_MENU 164
#define IDM_CATEGORY_MENU 166
#define IDM_TOOLS_MENU 171

// Menu commands of the item.
#define ID_OPEN_APPOINTMENT 40009
#define ID_OPEN_CALENDAR 40010
#define ID_DELETE_APPOINTMENT 40011
#define ID_DELETE_TASK 40015
#define ID_OPEN_TASK 40016
#define ID_OPEN_TASKS 40017
#define ID_OPEN_CONTACT 40027
#define ID_OPEN_CONTACTS 40028
#define ID_SORT_DUE_DATE 40031
#define ID_SORT_IMPORTANCE 40032
#define ID_SORT_COMPLETE 40033
#define ID_SORT_SENSITIVITY 40034
#define ID_SORT_SUBJECT 40036
#define ID_CATEGORY_ALL 40039
#define ID_SETTINGS 40050
#define ID_NV_SEARCH 40051
// The category menu's items after "All": 20000 + position in the category list.
#define ID_CATEGORY_FIRST 20000

// The options dialog: the Today screen's fixed template id and its controls.
#define IDD_OPTIONS 500
#define IDC_DAYS 1004
#define IDC_TIME_FORMAT 1005
#define IDC_HEIGHT 1006
#define IDC_INCLUDE_LOCATION 1007
#define IDC_TEXT_SIZE 1008
#define IDC_SKIP_EMPTY_DAYS 1009
#define IDC_ON_CLICK 1010
#define IDC_ALERT_DAYS 1011
#define IDC_HIDE_COMPLETED 1012
#define IDC_PAGE_SELECTOR 1013
#define IDC_DAYS_LABEL 1014
#define IDC_HEIGHT_LABEL 1015
#define IDC_TIME_FORMAT_LABEL 1016
#define IDC_TEXT_SIZE_LABEL 1017
#define IDC_ON_CLICK_LABEL 1018
#define IDC_ALERT_DAYS_LABEL 1019
#define IDC_DAY_BREAKER_LABEL 1020
#define IDC_DAY_BREAKER 1021
#define IDC_PASSED_TODAY_LABEL 1022
#define IDC_PASSED_TODAY 1023
#define IDC_BAR_ICONS_LABEL 1024
#define IDC_BAR_ICONS 1025
#define IDC_USED_PIM_LABEL 1026
#define IDC_USED_PIM 1027
#define IDC_INCLUDE_COUNTERS 1028
#define IDC_INCLUDE_TASKS 1029
#define IDC_CLEARTYPE 1030
