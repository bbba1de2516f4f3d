// The About box (dialog 103): the icon, name, version and the maker's support and contact lines.
#pragma once
#include <windows.h>

INT_PTR CALLBACK aboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void runAboutBox(HINSTANCE instance, HWND owner);
