// The item's popup menus on the screen; the chosen command comes back as WM_COMMAND.
#pragma once
#include <windows.h>

// Shows the first popup of MENU with its top-left corner at (x, y) of the item window.
void showMenuInWindow(HWND window, HMENU menu, LONG x, LONG y);
// Loads the tools menu from the module for this one showing.
void showToolsMenu(HWND window, LONG x, LONG y);
// The menu of an item of TAB (appointment, task, special event) at the tap; its open command greyed
// while Pocket Informant is the PIM, which opens nothing by identifier.
void showItemMenu(HWND window, LONG tab, LONG x, LONG y);
