// The application's window classes: registration in the one form they all use, and the object kept in a
// window's user data from its creation data.
#pragma once
#include <windows.h>

// Registers CLASS_NAME with CS_HREDRAW | CS_VREDRAW, PROCEDURE, ICON (or none), no cursor, the white brush.
void registerWindowClass(const WCHAR* className, WNDPROC procedure, HINSTANCE instance, HICON icon = NULL);

// The object behind WINDOW: on WM_CREATE it is stored from the creation data; null until then.
template <class Object>
Object* windowObject(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_CREATE) {
    const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
