// The options dialog: its procedure (export 241), the item's way to open it, and the item state OK changes.
#pragma once
#include <windows.h>

#include "settings/today_settings.h"

// What closing the dialog with OK changes besides the registry: the settings object, the item window's
// scroll offsets and flags, and its header font. The item binds it once, when the module is attached.
struct OptionsDialogTarget {
  TodaySettings* settings;
  LONG* calendarScroll;
  LONG* tasksScroll;
  LONG* eventsScroll;
  bool* heightReportPending;
  bool* shellResetPending;
  LOGFONTW* headerFont;
};

void bindOptionsDialog(const OptionsDialogTarget& target);

// The procedure of dialog template 500, run by the Today screen's item settings and by runOptionsDialog.
extern "C" INT_PTR CALLBACK CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs template 500 of MODULE modally over the item window; 0 when it closes, -1 when it cannot be run.
INT_PTR runOptionsDialog(HWND itemWindow, HINSTANCE module);
