// Window class registration for the application's windows.
#include "windowing/window_class.h"

// Registers a window class from a zeroed WNDCLASSW, so what is not set here, such as cursor, menu
// and extra bytes, stays null or zero.
void registerWindowClass(const WCHAR* className, WNDPROC procedure, HINSTANCE instance, HICON icon) {
  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = className;
  RegisterClassW(&wc);
}
