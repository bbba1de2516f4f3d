// Stylus, scroll timer and menu command messages of the item window: until taps and commands are handled,
// they do what the default window procedure does.
#include <windows.h>

#include "host/handlers.h"
#include "host/timers.h"

LRESULT onStylusUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT onStylusDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT onScrollTimer(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}
