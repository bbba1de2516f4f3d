// The main window "NORVANE": menu bar, title band and search page; Tools > About and the close command.
#pragma once
#include <windows.h>

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
