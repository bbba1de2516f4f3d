// The folder's window: its lines in the work area, a tap on an item opening its card, OK ending the program.
#pragma once
#include <windows.h>

#include "folder_rows.h"

// Registers the class once; false when it cannot be.
bool registerListClass(HINSTANCE instance);
// The shown window for FOLDER (a new one, or the running program's window switched to FOLDER).
HWND showFolder(HINSTANCE instance, Folder folder);
// The program's window when it is running, else nullptr.
HWND findListWindow();
