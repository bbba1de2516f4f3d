// The Start menu's 16 × 16 pictures, drawn with fills: Today, the Pocket Outlook folders, Settings, a program.
#pragma once
#include "windows.h"

namespace shell {

enum class StartIcon { Today, Calendar, Contacts, Tasks, Settings, Program };

// Draws the picture with its top-left corner at (X, Y).
void paintStartIcon(HDC dc, StartIcon icon, int x, int y);

}  // namespace shell
