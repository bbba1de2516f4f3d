// The Today screen's background picture and its painting into a device context at an offset.
#pragma once
#include "windows.h"

namespace today {

// Paints the picture into RECT of DC, taking the picture from RECT moved by OFFSET (where the DC's
// origin lies on the Today screen). False when the DC refuses the copy.
bool paintWatermark(HDC dc, const RECT& rect, POINT offset);

}  // namespace today
