// Resource identifiers and command ids of the search application Norvane.exe, shared by its code and script.
#pragma once

// Strings.
#define IDS_TITLE 1
#define IDS_QUERY_ERROR_CAPTION 2
#define IDS_CLASS_NAME 3
#define IDS_TOOLS 104
#define IDS_EMPTY_QUERY 40010
#define IDS_NO_SUBJECT 40011
#define IDS_SEARCH_LABEL 40012
#define IDS_IN_LABEL 40013
#define IDS_DIRECTION_LABEL 40014

// The application icon, the menu bar and its menu, accelerators, dialogs.
#define IDI_APPLICATION_ICON 101
#define IDR_MENU_BAR 102
#define IDR_TOOLS_MENU 102
#define IDA_MAIN 3
#define IDD_ABOUT 103
#define IDD_SEARCH_OPTIONS 135

// Commands.
#define IDM_ABOUT 40003

// Options dialog check boxes.
#define IDC_SEARCH_FIRST_NAME 1001
#define IDC_SEARCH_LAST_NAME 1002
#define IDC_SEARCH_COMPANY 1003
#define IDC_SEARCH_EMAIL 1004
#define IDC_SEARCH_MOBILE 1005
#define IDC_SEARCH_HOME_PHONE 1006

// About box texts.
#define IDC_ABOUT_ICON 1010

// Bitmaps: the title band's tab, the page's buttons, the strip's toggles, the result list's images.
#define IDB_SEARCH_TAB 107
#define IDB_START_SEARCH 108
#define IDB_CALENDAR_ON 109
#define IDB_CONTACTS_ON 110
#define IDB_TASKS_ON 112
#define IDB_MATCH_START_ON 114
#define IDB_MATCH_ANYWHERE_ON 115
#define IDB_CALENDAR_OFF 116
#define IDB_CONTACTS_OFF 117
#define IDB_TASKS_OFF 119
#define IDB_MATCH_START_OFF 120
#define IDB_MATCH_ANYWHERE_OFF 122
#define IDB_CHEVRON_DOWN 123
#define IDB_CHEVRON_UP 124
#define IDB_ROW_APPOINTMENT 125
#define IDB_ROW_CONTACT 126
#define IDB_ROW_TASK 127
#define IDB_BUSY_FIRST 128
#define IDB_BUSY_SECOND 130
#define IDB_CLEAR_RESULTS 133
#define IDB_OPTIONS 134
