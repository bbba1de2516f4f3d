// The options dialog's controls: filling them from the settings, storing them on OK, showing a page.
#pragma once
#include <windows.h>

#include "settings/today_settings.h"

// The selector's pages, in list order.
enum OptionsPage { kGeneralPage = 0, kCalendarPage = 1, kTasksPage = 2, kContactsPage = 3 };

// Fills every list and selects what SETTINGS hold; checks the boxes whose value is 1.
void fillOptionsControls(HWND dialog, const TodaySettings& settings);
// Writes the sixteen values from the controls in the stored order (lists as positioned, -1 when none).
void storeOptionsControls(HWND dialog, const TodaySettings& settings);
// Hides every page's controls, then shows those of the page at the selector's POSITION (none outside them).
void showOptionsPage(HWND dialog, LRESULT position);

// The header over the top of the dialog, drawn into DC across CLIENT.
void drawOptionsHeader(HDC dc, const RECT& client);
