// Window API: classes, creation and destruction, the tree, window data, geometry, showing, focus, text, metrics.
#include "kernel/api_boundary.h"
#include "user/window_data.h"
#include "user/window_manager.h"

using user::Window;
using user::WindowManager;

namespace {

// Lets callers pass on a lookup that may have found nothing: a null window becomes a null HWND,
// which the API functions return as "none".
HWND handleOf(const Window* window) { return window ? window->handle : nullptr; }

// Callers write "window && copyRect(...)", so a bad handle stops before this point and keeps its
// own error code. ERROR_INVALID_PARAMETER therefore means the output pointer was null.
bool copyRect(LPRECT out, const RECT& in) {
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *out = in;
  return true;
}

// A window a program may move or destroy: any but the desktop (ERROR_ACCESS_DENIED).
Window* windowOtherThanDesktop(HWND handle) {
  Window* window = user::windowOrError(handle);
  if (window && window == user::windows().desktop()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return window;
}

// ClientToScreen (SIGN 1) and ScreenToClient (SIGN -1).
BOOL shiftByClientOrigin(HWND handle, LPPOINT point, int sign) {
  Window* window = user::windowOrError(handle);
  if (!window) return FALSE;
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT origin = user::windows().clientOrigin(window);
  point->x += sign * origin.x;
  point->y += sign * origin.y;
  return TRUE;
}

bool isInsertPosition(HWND insertAfter) {
  return insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
         insertAfter == HWND_NOTOPMOST;
}

// CreateWindowExW's parent argument: a child's parent, or a top-level window's owner (the top-level window of
// the one given). False with the error set when it names no window or a child has none.
bool resolveParent(HWND given, bool child, Window** parent, Window** owner) {
  WindowManager& wm = user::windows();
  *parent = wm.desktop();
  *owner = nullptr;
  if (child && !given) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return false;
  }
  if (!given) return true;
  Window* window = user::windowOrError(given);
  if (!window) return false;
  if (child) *parent = window;
  else *owner = wm.topLevelOf(window);
  return true;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- classes

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  return device::guarded<ATOM>(0, [&]() -> ATOM {
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        !lpWndClass->lpfnWndProc || lpWndClass->cbWndExtra < 0 || lpWndClass->cbClsExtra < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    WindowManager& wm = user::windows();
    if (wm.findClass(lpWndClass->lpszClassName, lpWndClass->hInstance, true)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
    return wm.addClass(*lpWndClass)->atom;
  });
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  WindowManager& wm = user::windows();
  user::WindowClass* windowClass = lpClassName ? wm.findClass(lpClassName, hInstance, true) : nullptr;
  if (!windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Each window keeps a raw pointer to its class, so the class entry must outlive its last window.
  if (windowClass->liveWindows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  wm.removeClass(windowClass);
  return TRUE;
}

// ---------------------------------------------------------------- creation and destruction

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  return device::guarded<HWND>(nullptr, [&]() -> HWND {
    WindowManager& wm = user::windows();
    user::WindowClass* windowClass = lpClassName ? wm.findClass(lpClassName, hInstance, false) : nullptr;
    if (!windowClass) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    if (!resolveParent(hWndParent, (dwStyle & WS_CHILD) != 0, &parent, &owner)) return nullptr;
    CREATESTRUCTW cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                     static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    wm.applyDefaultPlacement(cs);
    return handleOf(wm.createWindow(windowClass, cs, parent, owner));
  });
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = windowOtherThanDesktop(hWnd);
    if (!window) return FALSE;
    user::windows().destroy(window);
    return TRUE;
  });
}

// ---------------------------------------------------------------- the tree

BOOL WINAPI IsWindow(HWND hWnd) { return user::windows().find(hWnd) != nullptr; }

// Answers for the window and all its ancestors, so a child with WS_VISIBLE set inside a hidden
// parent gives FALSE. A bad handle also gives FALSE, without setting an error here.
BOOL WINAPI IsWindowVisible(HWND hWnd) {
  Window* window = user::windows().find(hWnd);
  return window && user::windows().reallyVisible(window);
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  WindowManager& wm = user::windows();
  Window* parent = wm.find(hWndParent);
  Window* window = wm.find(hWnd);
  return parent && window && wm.isChildOf(window, parent);
}

HWND WINAPI GetParent(HWND hWnd) {
  Window* window = user::windowOrError(hWnd);
  return window ? handleOf(user::windows().parentOf(window)) : nullptr;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return nullptr;
  if (uCmd > GW_CHILD) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return handleOf(user::windows().related(window, uCmd));
}

// ---------------------------------------------------------------- window data

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  return nIndex >= 0 ? user::readExtra<LONG_PTR>(*window, nIndex) : user::readField(*window, nIndex);
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  return nIndex >= 0 ? user::writeExtra<LONG_PTR>(*window, nIndex, dwNewLong)
                     : user::writeField(*window, nIndex, dwNewLong);
}

// The 32-bit forms: a procedure address does not fit in a LONG on this 64-bit device, so GWL_WNDPROC
// is refused here as 64-bit Windows does; the Ptr forms take it. Other values are cut to 32 bits.
LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  if (nIndex < 0 && nIndex != GWL_WNDPROC) return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex));
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  if (nIndex == GWL_WNDPROC) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return user::readExtra<LONG>(*window, nIndex);
}

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  if (nIndex < 0 && nIndex != GWL_WNDPROC) return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  if (nIndex == GWL_WNDPROC) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return user::writeExtra<LONG>(*window, nIndex, dwNewLong);
}

// ---------------------------------------------------------------- geometry

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* window = user::windowOrError(hWnd);
  return window && copyRect(lpRect, user::windows().clientRect(window));
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Window* window = user::windowOrError(hWnd);
  return window && copyRect(lpRect, user::windows().windowRectOnScreen(window));
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) { return shiftByClientOrigin(hWnd, lpPoint, 1); }

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) { return shiftByClientOrigin(hWnd, lpPoint, -1); }

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = windowOtherThanDesktop(hWnd);
    if (!window) return FALSE;
    user::windows().moveWindow(window, RECT{X, Y, X + nWidth, Y + nHeight}, bRepaint != FALSE);
    return TRUE;
  });
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = windowOtherThanDesktop(hWnd);
    if (!window) return FALSE;
    Window* after = nullptr;
    if (!(uFlags & SWP_NOZORDER) && !isInsertPosition(hWndInsertAfter) &&
        !(after = user::windowOrError(hWndInsertAfter)))
      return FALSE;
    user::windows().setWindowPos(window, hWndInsertAfter, after, POINT{X, Y}, SIZE{cx, cy}, uFlags);
    return TRUE;
  });
}

// ---------------------------------------------------------------- showing and activation

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    bool was = window->visibleFlag();
    switch (nCmdShow) {
      case SW_HIDE:
        user::windows().setVisible(window, false);
        break;
      case SW_SHOWNORMAL:
      case SW_SHOW:
        user::windows().show(window, true);
        break;
      case SW_SHOWNOACTIVATE:
      case SW_SHOWNA:
        user::windows().show(window, false);
        break;
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return was;
  });
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  return device::guarded<HWND>(nullptr, [&]() -> HWND {
    return handleOf(user::windows().findTopLevel(lpClassName, lpWindowName));
  });
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    // The lowest bit set means the window together with its owned windows: they follow it anyway.
    HWND handle = reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(hWnd) & ~static_cast<UINT_PTR>(1));
    Window* window = user::windowOrError(handle);
    if (!window) return FALSE;
    user::windows().setForeground(window);
    return TRUE;
  });
}

// There is a single active window for the whole device, so the foreground window and the active
// window are the same one.
HWND WINAPI GetForegroundWindow(void) { return handleOf(user::windows().active()); }

HWND WINAPI SetActiveWindow(HWND hWnd) {
  return device::guarded<HWND>(nullptr, [&]() -> HWND {
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return nullptr;
    Window* top = wm.topLevelOf(window);
    return handleOf(wm.activate(top, WA_ACTIVE));
  });
}

HWND WINAPI GetActiveWindow(void) { return handleOf(user::windows().active()); }

HWND WINAPI GetDesktopWindow(void) { return user::windows().desktop()->handle; }

// ---------------------------------------------------------------- focus, capture, enabling

HWND WINAPI SetFocus(HWND hWnd) {
  return device::guarded<HWND>(nullptr, [&]() -> HWND {
    Window* window = nullptr;
    if (hWnd && !(window = user::windowOrError(hWnd))) return nullptr;
    return handleOf(user::windows().setFocus(window));
  });
}

HWND WINAPI GetFocus(void) { return handleOf(user::windows().focus()); }

HWND WINAPI SetCapture(HWND hWnd) {
  return device::guarded<HWND>(nullptr, [&]() -> HWND {
    Window* window = user::windowOrError(hWnd);
    if (!window) return nullptr;
    return handleOf(user::windows().setCapture(window));
  });
}

BOOL WINAPI ReleaseCapture(void) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    user::windows().releaseCapture();
    return TRUE;
  });
}

HWND WINAPI GetCapture(void) { return handleOf(user::windows().capture()); }

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    return user::windows().enable(window, bEnable != FALSE);
  });
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  Window* window = user::windowOrError(hWnd);
  return window && window->enabled();
}

// ---------------------------------------------------------------- text

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    return user::send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
  });
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  return device::guarded<int>(0, [&]() -> int {
    if (lpString && nMaxCount > 0) lpString[0] = L'\0';
    Window* window = user::windowOrError(hWnd);
    if (!window || !lpString || nMaxCount <= 0) return 0;
    return static_cast<int>(user::send(window, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                       reinterpret_cast<LPARAM>(lpString)));
  });
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
  return device::guarded<int>(0, [&]() -> int {
    Window* window = user::windowOrError(hWnd);
    if (!window) return 0;
    return static_cast<int>(user::send(window, WM_GETTEXTLENGTH, 0, 0));
  });
}

// ---------------------------------------------------------------- metrics

// The work area is the screen until the shell's taskbar claims its band; other actions are not supported.
BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  (void)uiParam;
  (void)fWinIni;
  WindowManager& wm = user::windows();
  RECT* area = static_cast<RECT*>(pvParam);
  bool done = false;
  if (uiAction == SPI_GETWORKAREA && area) {
    *area = wm.workArea();
    done = true;
  } else if (uiAction == SPI_SETWORKAREA) {
    done = wm.setWorkArea(area);
  }
  if (done) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// A Pocket PC at 96 dpi; unknown indexes give 0.
int WINAPI GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return user::windows().device().settings().screenWidth;
    case SM_CYSCREEN: return user::windows().device().settings().screenHeight;
    case SM_CYFULLSCREEN: return user::windows().device().settings().screenHeight - 26;  // less the navigation bar
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 13;
    case SM_CYCAPTION: return user::kCaptionHeight;
    case SM_CYMENU: return 26;
    case SM_CXBORDER:
    case SM_CYBORDER: return user::kBorderSize;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return user::kDialogFrameSize;
    case SM_CXEDGE:
    case SM_CYEDGE: return user::kEdgeSize;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT:
    case SM_DEBUG: return 0;
    default: return 0;
  }
}

}  // extern "C"
