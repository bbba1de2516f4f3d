// The item window's message handlers, each called from the window procedure's table.
#pragma once
#include <windows.h>

LRESULT onCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onStylusUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onStylusDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onClearCache(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onQueryRefreshCache(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onEraseBackground(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onDatabaseNotification(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window class of the item and the procedure of its table.
extern const WCHAR kItemClassName[];
LRESULT CALLBACK itemWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the header font's height from "TextSize" (11 to 14; 14 for any other value).
void applyHeaderFontSize();
