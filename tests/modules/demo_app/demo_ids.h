/* Identifiers of the demo program's resources and commands. */
#pragma once

#define IDS_TITLE 1
#define IDS_TOOLS 2
#define IDM_MENU_BAR 100
#define IDM_MAIN 100
#define IDM_CONTEXT 101
#define IDA_MAIN 102
#define IDD_SETTINGS 200

#define IDC_DAYS 201
#define IDC_SIZE 202
#define IDC_LOCATION 203
#define IDC_NAME 204
#define IDC_LABEL 205

#define IDM_SETTINGS 40001
#define IDM_ASK 40002
#define IDM_DISABLED 40003
#define IDM_QUIT 40004
#define IDM_OPEN 40010
#define IDM_DELETE 40011
#define IDM_GREYED 40012
