// What the painting API asks of the window manager: validating, erasing, WM_PAINT on demand and the DCs.
#pragma once
#include "user/window_manager.h"

namespace user {

// Takes RECT (client coordinates; null: all) out of the update region; an empty region needs no erase.
void validate(Window* window, const RECT* rect);
// The bounds of the update region (empty when there is none); with ERASE, WM_ERASEBKGND now when the
// region asks for one. Returns whether anything is pending.
bool updateBounds(Window* window, RECT* bounds, bool erase);
// Paints a shown window now: its frame, then WM_PAINT when its client area needs it.
void paintNow(Window* window);
// BeginPaint: the frame drawn, the update region validated and the paint DC made (WM_ERASEBKGND through it
// when asked); null when the window went meanwhile.
HDC beginPaint(Window* window, PAINTSTRUCT* paint);
// A DC on the visible client area (CLIENT) or the whole window; for no window, a DC on the whole screen.
HDC windowDC(Window* window, bool client);

}  // namespace user
