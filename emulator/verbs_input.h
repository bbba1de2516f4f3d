// Acting on the screen as a user: taps at a rectangle's centre and keys, queued for the device's loops.
#pragma once
#include <string>

#include "windef.h"

namespace emulator {

void tapAt(POINT point);
void tapCentre(const RECT& rect);
// A tap at the centre of a window as it stands on the screen.
void tapWindow(HWND window);
// Key down and up of a virtual key, with the modifiers held around it.
void pressKey(UINT virtualKey, bool shift = false, bool control = false);
// Each character of TEXT as a typed character (WM_CHAR) for the focus.
void typeText(const std::wstring& text);
// The virtual key of a key name (ENTER, ESCAPE, TAB, BACK, DELETE, LEFT, RIGHT, UP, DOWN, HOME, END, SPACE,
// F1 to F12, a letter or a digit); 0 when the name is unknown.
UINT virtualKeyNamed(const std::string& name);

}  // namespace emulator
