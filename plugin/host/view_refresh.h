// Redrawing the three views off-screen, keeping what each rebuild reports in the window state.
#pragma once
#include <windows.h>

void redrawCalendarView(HWND window);
void redrawTasksView(HWND window);
void redrawSpecialEventsView(HWND window);

// Invalidates the whole item window with erasing and paints it at once.
void repaintWholeItem(HWND window);

// Rebuilds the category menu from the store's list and sets the three filters to "All".
void rebuildCategoryMenu(HWND window, HMENU categoryMenu);
