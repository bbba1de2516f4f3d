// Painting API: update regions, WM_PAINT on demand, BeginPaint / EndPaint and window DCs on the screen.
#include "gdi/gdi_state.h"
#include "kernel/api_boundary.h"
#include "user/painting.h"

using user::Window;
using user::WindowManager;

namespace {

// GetDC (CLIENT) and GetWindowDC; no window gives the screen.
HDC windowDC(HWND handle, bool client) {
  return device::guarded<HDC>(nullptr, [&]() -> HDC {
    Window* window = nullptr;
    if (handle && !(window = user::windowOrError(handle))) return nullptr;
    return user::windowDC(window, client);
  });
}

}  // namespace

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowManager& wm = user::windows();
    if (!hWnd) {
      // No window: every window is repainted, as the desktop does.
      wm.invalidateTree(wm.desktop());
      return TRUE;
    }
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    wm.invalidateClient(window, lpRect, bErase != FALSE);
    return TRUE;
  });
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    user::validate(window, lpRect);
    return TRUE;
  });
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    return window && user::updateBounds(window, lpRect, bErase != FALSE);
  });
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    // Nothing to paint is the common case: a search updates its list once per item.
    if (window->needsPaint()) user::paintNow(window);
    return TRUE;
  });
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  return device::guarded<HDC>(nullptr, [&]() -> HDC {
    Window* window = user::windowOrError(hWnd);
    if (!window) return nullptr;
    if (!lpPaint) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    return user::beginPaint(window, lpPaint);
  });
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!user::windowOrError(hWnd)) return FALSE;
  if (!lpPaint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  gdi::releaseWindowDC(lpPaint->hdc);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  return device::guarded<HDC>(nullptr, [&]() -> HDC { return windowDC(hWnd, true); });
}

HDC WINAPI GetWindowDC(HWND hWnd) {
  return device::guarded<HDC>(nullptr, [&]() -> HDC { return windowDC(hWnd, false); });
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  (void)hWnd;  // the DC knows its window
  return gdi::releaseWindowDC(hDC) ? 1 : 0;
}

}  // extern "C"
