// The soft input panel: a keyboard over the bottom of the screen that types into the focus.
#pragma once
#include "windows.h"

namespace shell {

bool sipIsUp();
// Raises or lowers the panel; the top-level windows hear WM_SETTINGCHANGE with SPI_SETSIPINFO on a change.
// False, with the last error of the call that failed, when the panel could not be made or shown.
bool setSip(bool up);
// The screen rectangle of the key that types CH (a letter, digit, space, "\b" or "\r"), while the panel is up.
bool sipKeyOnScreen(wchar_t ch, RECT* rect);

}  // namespace shell
