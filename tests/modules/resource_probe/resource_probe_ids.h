/* Resource identifiers of the probe module, shared by its script and the tests. */
#pragma once

#define IDS_TITLE 1
#define IDS_CAPTION 2
#define IDS_CLASS 3
#define IDS_SECOND_BLOCK 17
#define IDS_UNICODE 100
#define IDS_LONG 40010

#define IDB_PROBE24 124
#define IDB_PROBE8 125
#define IDB_PROBE4 126
#define IDB_PROBE1 127
#define IDB_PROBE32 128

#define IDI_PROBE 101
#define IDI_ODD 109

#define IDM_PROBE 118
#define IDM_PROBE_EX 171
#define IDA_PROBE 3
#define IDD_PROBE 500
#define IDD_PROBE_EX 103
#define IDR_PROBE_DATA 7

#define IDC_LEFT 1001
#define IDC_RIGHT 1002
#define IDC_CENTRE 1003
#define IDC_PUSH 1004
#define IDC_CHECK 1005
#define IDC_CONTROL_CHECK 1006
#define IDC_COMBO 1007
#define IDC_EDIT 1008
#define IDC_CUSTOM 1009
#define IDC_LIST 2002
#define IDC_SCROLL 2003

#define IDM_OPEN 40001
#define IDM_DISABLED 40002
#define IDM_CHECKED 40003
#define IDM_DEEP 40004
#define IDM_ABOUT 40005
#define IDM_ALPHA 40010
#define IDM_BETA 40011
#define IDM_FIND 40020
#define IDM_NEXT 40021
