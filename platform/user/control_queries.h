// Where a user would tap on a control: what scenario verbs and tests ask of the controls on the screen.
#pragma once
#include <optional>

#include "windows.h"

namespace user::controls {

// The screen rectangle of the combo box's drop-down arrow (the whole field opens the list too).
std::optional<RECT> comboArrowOnScreen(HWND combo);
// The open list of a combo box, or null while it is closed.
HWND comboDroppedList(HWND combo);
// The screen rectangle of item INDEX in the open list, when it is scrolled into view.
std::optional<RECT> comboItemOnScreen(HWND combo, int index);
// The screen rectangles of the open list's scroll arrows, when the list has a scroll bar.
std::optional<RECT> comboScrollArrowOnScreen(HWND combo, bool down);

}  // namespace user::controls
