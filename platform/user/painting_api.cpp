// Painting API: update regions, WM_PAINT on demand, BeginPaint / EndPaint and window DCs on the screen.
#include "gdi/gdi_state.h"
#include "user/window_manager.h"

using user::Window;
using user::WindowManager;

namespace {

// The part of the update region the window can show, in screen coordinates.
gdi::Region paintableRegion(WindowManager& wm, Window* window) {
  gdi::Region clip = window->update;
  POINT origin = wm.clientOrigin(window);
  clip.offset(origin.x, origin.y);
  clip.intersect(wm.visibleRegion(window, true));
  return clip;
}

HDC screenDC() {
  const auto& settings = user::windows().device().settings();
  return gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(RECT{0, 0, settings.screenWidth, settings.screenHeight}));
}

}  // namespace

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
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
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    if (lpRect)
      window->update.subtract(*lpRect);
    else
      window->update = gdi::Region();
    if (window->update.empty()) window->eraseRequested = false;
    return TRUE;
  });
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    bool pending = !window->update.empty();
    if (lpRect) *lpRect = pending ? window->update.bounds() : RECT{0, 0, 0, 0};
    if (pending && bErase && window->eraseRequested) {
      window->eraseRequested = false;
      HDC dc = gdi::createWindowDC(hWnd, wm.clientOrigin(window), paintableRegion(wm, window));
      user::send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      gdi::releaseWindowDC(dc);
    }
    return pending;
  });
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    if (!wm.reallyVisible(window)) return TRUE;
    user::paintFrame(window);
    if (wm.find(hWnd) == window && !window->update.empty()) user::send(window, WM_PAINT, 0, 0);
    return TRUE;
  });
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  return user::guarded<HDC>(nullptr, [&]() -> HDC {
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return nullptr;
    if (!lpPaint) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // The frame is drawn first, as a WM_PAINT sent straight to the window has not had it drawn.
    user::paintFrame(window);
    if (wm.find(hWnd) != window) return nullptr;
    RECT bounds = window->update.empty() ? RECT{0, 0, 0, 0} : window->update.bounds();
    gdi::Region clip = paintableRegion(wm, window);
    bool erase = window->eraseRequested;
    // Validated before the erase, so what the erase handler invalidates comes back as a new WM_PAINT.
    window->update = gdi::Region();
    window->eraseRequested = false;
    HDC dc = gdi::createWindowDC(hWnd, wm.clientOrigin(window), clip);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    lpPaint->rcPaint = bounds;
    if (erase && dc) lpPaint->fErase = user::send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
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
  return user::guarded<HDC>(nullptr, [&]() -> HDC {
    if (!hWnd) return screenDC();
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return nullptr;
    return gdi::createWindowDC(hWnd, wm.clientOrigin(window), wm.visibleRegion(window, true));
  });
}

HDC WINAPI GetWindowDC(HWND hWnd) {
  return user::guarded<HDC>(nullptr, [&]() -> HDC {
    if (!hWnd) return screenDC();
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return nullptr;
    RECT rect = wm.windowRectOnScreen(window);
    return gdi::createWindowDC(hWnd, POINT{rect.left, rect.top}, wm.visibleRegion(window, false));
  });
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  (void)hWnd;  // the DC knows its window
  return gdi::releaseWindowDC(hDC) ? 1 : 0;
}

}  // extern "C"
