// Keyboard accelerators: TranslateAcceleratorW over a table from LoadAcceleratorsW.
#pragma once
#include "winuser.h"

#ifdef __cplusplus
extern "C" {
#endif

int WINAPI TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
#define TranslateAccelerator TranslateAcceleratorW

#ifdef __cplusplus
}
#endif
