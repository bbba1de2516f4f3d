// The search options dialog (template 135): six check boxes saved when its OK closes it, under a painted title.
#pragma once
#include <windows.h>

INT_PTR CALLBACK searchOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog modally over OWNER; the switches are saved when it returns.
void runSearchOptionsDialog(HINSTANCE instance, HWND owner);
