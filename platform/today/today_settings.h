// The Today settings: the registered items with their check boxes and the selected item's Options... button.
#pragma once
#include "windows.h"

namespace today {

// Shows the settings window in the work area (or brings it forward); OK keeps the check boxes and reloads.
void openSettings();
// The settings window, or nullptr when it is not open.
HWND settingsWindow();

}  // namespace today
