// The Today screen's item protocol: the item record, the messages between the screen and its items.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MAX_ITEMNAME 32

typedef enum _TODAYLISTITEMTYPE {
  tlitOwnerInfo = 0,
  tlitAppointments,
  tlitMail,
  tlitTasks,
  tlitCustom,
  tlitNil
} TODAYLISTITEMTYPE;

// One item of the Today screen, as the screen keeps it and hands it to the item's module.
typedef struct _TODAYLISTITEM {
  WCHAR szName[MAX_ITEMNAME];
  TODAYLISTITEMTYPE tlit;
  DWORD dwOrder;
  DWORD cyp;  // the item's height in pixels
  BOOL fEnabled;
  BOOL fOptions;
  DWORD grfFlags;
  WCHAR szDLLPath[MAX_PATH];
  HINSTANCE hinstDLL;
  HWND hwndCustom;
  BOOL fSizeOnDraw;
  BYTE* prgbCachedData;
  DWORD cbCachedData;
} TODAYLISTITEM, *PTODAYLISTITEM;

// Sent by the Today screen to an item window.
#define WM_TODAYCUSTOM_CLEARCACHE (WM_USER + 242)
#define WM_TODAYCUSTOM_QUERYREFRESHCACHE (WM_USER + 243)

// Sent by an item window to the Today screen (its parent).
#define TODAYM_GETCOLOR (WM_USER + 100)
#define TODAYM_DRAWWATERMARK (WM_USER + 101)

// TODAYM_GETCOLOR's wParam: which colour of the Today screen.
#define TODAYCOLOR_TEXT 0x10000004
#define TODAYCOLOR_HIGHLIGHT 0x10000022
#define TODAYCOLOR_HIGHLIGHTEDTEXT 0x10000023

// TODAYM_DRAWWATERMARK's lParam: paint the background into RC of HDC, as it lies under HWND.
typedef struct {
  HDC hdc;
  RECT rc;
  HWND hwnd;
} TODAYDRAWWATERMARKINFO;

// The item module's exports, by ordinal on the device.
#define ORDINAL_INITIALIZEITEM 240
typedef HWND (*PFNCUSTOMINITIALIZEITEM)(TODAYLISTITEM*, HWND);
// The item's options dialog procedure, run by the Today settings with the item's dialog template 500.
#define ORDINAL_OPTIONSDIALOGPROC 241
#define IDD_TODAY_CUSTOM 500

// WININICHANGE code that makes the Today screen reload its items (wParam of WM_WININICHANGE).
#define TODAY_RELOAD_ITEMS 0xF2

#ifdef __cplusplus
}
#endif
