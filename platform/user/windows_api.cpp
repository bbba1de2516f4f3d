// Window API: classes, creation and destruction, the tree, window data, geometry, showing, focus, text, metrics.
#include <cstring>

#include "kernel/wide_text.h"
#include "user/window_manager.h"

using user::Window;
using user::WindowManager;

namespace {

// Lets callers pass on a lookup that may have found nothing: a null window becomes a null HWND,
// which the API functions return as "none".
HWND handleOf(const Window* window) { return window ? window->handle : nullptr; }

// A class can be named by string or by atom. An atom is a pointer value that fits in 16 bits, so
// it must be compared as a number before anything tries to read it as text.
bool classMatches(const Window* window, LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return window->windowClass->atom == reinterpret_cast<ULONG_PTR>(name);
  return device::equalsIgnoreCase(window->windowClass->name, name);
}

// WM_SIZE and WM_MOVE for what changed between two window rectangles.
void notifyGeometry(Window* window, const RECT& before, const RECT& after, bool always = false) {
  WindowManager& wm = user::windows();
  HWND handle = window->handle;
  // A pure move sends no WM_SIZE: (0,0,100,50) to (10,0,110,50) keeps width 100 and height 50, so
  // only the left edge differs. With always set, both messages go out even for equal rectangles.
  bool sized = always || (before.right - before.left) != (after.right - after.left) ||
               (before.bottom - before.top) != (after.bottom - after.top);
  bool moved = always || before.left != after.left || before.top != after.top;
  if (sized) {
    RECT client = wm.clientRect(window);
    // The message carries the client size, not the window size, with the width in the low 16 bits
    // and the height in the high 16 bits.
    user::send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    // The WM_SIZE handler may destroy the window. The handle was saved beforehand, so this test
    // needs nothing from the window object itself.
    if (wm.find(handle) != window) return;
  }
  if (moved) {
    // WM_MOVE reports the client origin relative to the parent's client area. With the window's
    // client origin at screen (10,50) and the parent's at (5,30), it sends (5,20).
    POINT origin = wm.clientOrigin(window);
    POINT base = window->parent ? wm.clientOrigin(window->parent) : POINT{0, 0};
    user::send(window, WM_MOVE, 0, MAKELPARAM(origin.x - base.x, origin.y - base.y));
  }
}

// Top-level windows are direct children of the desktop window in the tree. The desktop itself has
// no such parent and gives false.
bool isTopLevel(const Window* window) { return window->parent == user::windows().desktop(); }

void show(Window* window, bool activate) {
  WindowManager& wm = user::windows();
  wm.setVisible(window, true);
  if (activate && isTopLevel(window) && wm.find(window->handle) == window) wm.activate(window, WA_ACTIVE);
}

// Whether a T at OFFSET lies inside the window's extra bytes; ERROR_INVALID_INDEX when it does not.
template <class T>
bool extraFits(const Window* window, int offset) {
  // The whole T must fit, not only its first byte. With 8 extra bytes, an 8-byte value fits at
  // offset 0 but not at 4 (4 + 8 = 12), while a 4-byte LONG still fits at 4. Callers pass
  // non-negative offsets only, since negative indexes name window fields.
  if (static_cast<size_t>(offset) + sizeof(T) <= window->extra.size()) return true;
  SetLastError(ERROR_INVALID_INDEX);
  return false;
}

// The T at OFFSET of the window's extra bytes; 0 when it does not fit.
template <class T>
T readExtra(const Window* window, int offset) {
  // A 0 result can be a stored zero or a failed range check. Only the failure sets the last error;
  // a successful read leaves it as it was.
  if (!extraFits<T>(window, offset)) return 0;
  T value;
  // The offset is any byte position the program chooses, so it may not be aligned for T. Copying
  // bytes avoids a misaligned access through a cast pointer.
  std::memcpy(&value, window->extra.data() + offset, sizeof value);
  return value;
}

// Stores VALUE at OFFSET of the window's extra bytes and returns the T it replaces; 0 when it does not fit.
template <class T>
T writeExtra(Window* window, int offset, T value) {
  if (!extraFits<T>(window, offset)) return 0;
  T previous;
  // The old value has to be read before the new one overwrites the same bytes.
  std::memcpy(&previous, window->extra.data() + offset, sizeof previous);
  std::memcpy(window->extra.data() + offset, &value, sizeof value);
  return previous;
}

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

}  // namespace

extern "C" {

// ---------------------------------------------------------------- classes

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  return user::guarded<ATOM>(0, [&]() -> ATOM {
    // The tests run left to right, so the description is checked for null before its fields are
    // read. The class name must be a real string here, not an atom, and negative extra byte counts
    // are refused before they can become sizes.
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        !lpWndClass->lpfnWndProc || lpWndClass->cbWndExtra < 0 || lpWndClass->cbClsExtra < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    WindowManager& wm = user::windows();
    // Registration asks for an exact instance match, while CreateWindowExW looks up with
    // exactInstance false.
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
  return user::guarded<HWND>(nullptr, [&]() -> HWND {
    WindowManager& wm = user::windows();
    user::WindowClass* windowClass = lpClassName ? wm.findClass(lpClassName, hInstance, false) : nullptr;
    if (!windowClass) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // The tree parent and the owner are separate links. A child hangs under the window given; any
    // other window hangs under the desktop, and hWndParent only supplies its owner.
    Window* parent = wm.desktop();
    Window* owner = nullptr;
    bool child = (dwStyle & WS_CHILD) != 0;
    if (child) {
      // A child cannot fall back to the desktop as its parent, so a missing hWndParent is an error
      // here, although it is fine for a top-level window.
      if (!hWndParent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
      if (!(parent = user::windowOrError(hWndParent))) return nullptr;
    } else if (hWndParent) {
      Window* given = user::windowOrError(hWndParent);
      if (!given) return nullptr;
      owner = wm.topLevelOf(given);  // a top-level window's parent argument is its owner
    }
    // A default top-level window takes the work area (below the taskbar), as on the device.
    const RECT& work = wm.workArea();
    // CW_USEDEFAULT in X decides both coordinates, and whatever was passed in Y is dropped.
    // CW_USEDEFAULT in Y alone has no effect here.
    if (X == CW_USEDEFAULT) {
      X = child ? 0 : work.left;
      Y = child ? 0 : work.top;
    }
    // The width likewise decides for the height. For a work area of (0,26,240,320), a default
    // top-level window becomes 240 wide and 294 high; a default child gets 0 by 0.
    if (nWidth == CW_USEDEFAULT) {
      nWidth = child ? 0 : work.right - work.left;
      nHeight = child ? 0 : work.bottom - work.top;
    }
    // Filled after the defaults are resolved, so WM_CREATE sees real coordinates instead of
    // CW_USEDEFAULT. The structure lives on this stack frame, so a window procedure must not keep
    // the pointer after WM_CREATE returns.
    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = X;
    cs.y = Y;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    Window* window = wm.create(windowClass, cs, parent, owner);
    // Saved now because the messages below run program code that may destroy the window. After
    // each one, the handle is looked up again before the pointer is used.
    HWND handle = window->handle;
    // The device sends WM_CREATE, then WM_SIZE and WM_MOVE; no WM_NCCREATE or WM_NCCALCSIZE.
    LRESULT created = user::send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (wm.find(handle) != window) return nullptr;
    // A window procedure vetoes creation by returning -1 from WM_CREATE. The window already exists
    // in the tree by then, so it goes through the full destroy sequence.
    if (created == -1) {
      wm.destroy(window);
      return nullptr;
    }
    // The same rectangle is passed twice because nothing has changed yet; the last argument forces
    // WM_SIZE and WM_MOVE, from which programs usually do their first layout.
    notifyGeometry(window, window->rect, window->rect, true);
    if (wm.find(handle) != window) return nullptr;
    // Showing comes after the first size and move messages, so the program has seen its geometry
    // by then. A child is shown without being activated.
    if (dwStyle & WS_VISIBLE) show(window, !child);
    return wm.find(handle) == window ? handle : nullptr;
  });
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    // The desktop is the parent of every top-level window, so programs may not destroy it.
    // MoveWindow and SetWindowPos refuse it the same way.
    if (window == user::windows().desktop()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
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
  if (!parent || !window) return FALSE;
  // The climb goes up only through WS_CHILD windows. For a button in a top-level dialog, the
  // dialog is found, but the walk then stops at the dialog, so the desktop does not count. A
  // window is not its own child, since only parents are compared.
  for (Window* node = window; node->isChild() && node->parent; node = node->parent)
    if (node->parent == parent) return TRUE;
  return FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return nullptr;
  if (window->isChild()) return handleOf(window->parent);
  // A pop-up's parent is its owner; an overlapped window has none.
  return (window->style & WS_POPUP) ? handleOf(window->owner) : nullptr;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return nullptr;
  // Null for a window without a parent, such as the desktop: it then counts as its own first and
  // last sibling and has no next or previous one.
  const std::vector<Window*>* siblings = window->parent ? &window->parent->children : nullptr;
  switch (uCmd) {
    case GW_CHILD:
      // Child lists run topmost first, so this is the child highest in the z-order. For the same
      // reason GW_HWNDNEXT goes down the z-order and GW_HWNDPREV goes up.
      return window->children.empty() ? nullptr : window->children.front()->handle;
    case GW_OWNER:
      return handleOf(window->owner);
    case GW_HWNDFIRST:
      return siblings ? siblings->front()->handle : window->handle;
    case GW_HWNDLAST:
      return siblings ? siblings->back()->handle : window->handle;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      if (!siblings) return nullptr;
      for (size_t i = 0; i < siblings->size(); ++i) {
        if ((*siblings)[i] != window) continue;
        if (uCmd == GW_HWNDNEXT) return i + 1 < siblings->size() ? (*siblings)[i + 1]->handle : nullptr;
        return i > 0 ? (*siblings)[i - 1]->handle : nullptr;
      }
      return nullptr;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// ---------------------------------------------------------------- window data

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  // The sign of the index picks the storage: zero and above is a byte offset into the extra bytes,
  // below zero is one of the named fields.
  if (nIndex >= 0) return readExtra<LONG_PTR>(window, nIndex);
  switch (nIndex) {
    case GWLP_USERDATA: return window->userData;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_ID: return static_cast<LONG_PTR>(window->id);
    // Going through LONG sign-extends the 32-bit style. WS_POPUP (0x80000000) comes back as
    // 0xFFFFFFFF80000000, so callers should cut the result to 32 bits before comparing.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  if (nIndex >= 0) return writeExtra<LONG_PTR>(window, nIndex, dwNewLong);
  LONG_PTR previous = 0;
  switch (nIndex) {
    case GWLP_USERDATA:
      previous = window->userData;
      window->userData = dwNewLong;
      return previous;
    case GWLP_WNDPROC:
      // Messages are sent straight to this procedure, so a window must have one at all times.
      // RegisterClassW refuses a null procedure for the same reason.
      if (!dwNewLong) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      // The returned address is what a subclassing program keeps, to pass on messages it does not
      // handle and to restore the procedure later.
      previous = reinterpret_cast<LONG_PTR>(window->procedure);
      window->procedure = reinterpret_cast<WNDPROC>(dwNewLong);
      return previous;
    case GWLP_ID:
      previous = static_cast<LONG_PTR>(window->id);
      window->id = static_cast<UINT_PTR>(dwNewLong);
      return previous;
    // Only the field changes: nothing is repainted and no message is sent. SetWindowPos with
    // SWP_FRAMECHANGED marks the frame for redrawing.
    case GWL_STYLE:
      previous = static_cast<LONG>(window->style);
      window->style = static_cast<DWORD>(dwNewLong);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(window->exStyle);
      window->exStyle = static_cast<DWORD>(dwNewLong);
      return previous;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// The 32-bit forms: a procedure address does not fit in a LONG on this 64-bit device, so GWL_WNDPROC
// is refused here as 64-bit Windows does; the Ptr forms take it. Other values are cut to 32 bits.
LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  // Only the named fields can share the pointer-sized form. Extra bytes are read below as a 4-byte
  // LONG, because an 8-byte read would fail the range check on the last 4 bytes of the area.
  if (nIndex < 0 && nIndex != GWL_WNDPROC) return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex));
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  if (nIndex == GWL_WNDPROC) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return readExtra<LONG>(window, nIndex);
}

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  // The value is sign-extended to pointer size, so storing -1 as user data sets all 64 bits. The
  // returned old value is cut to its low 32 bits.
  if (nIndex < 0 && nIndex != GWL_WNDPROC) return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  if (nIndex == GWL_WNDPROC) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return writeExtra<LONG>(window, nIndex, dwNewLong);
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

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return FALSE;
  if (!lpPoint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Adds the client area's screen position, so with an origin of (5,30) the client point (10,10)
  // becomes (15,40). ScreenToClient subtracts the same origin and undoes this.
  POINT origin = user::windows().clientOrigin(window);
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return FALSE;
  if (!lpPoint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT origin = user::windows().clientOrigin(window);
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    if (window == user::windows().desktop()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // Copied before the move, as notifyGeometry needs the old rectangle to tell a move from a
    // resize. The right and bottom edges are position plus size: X 10 with width 100 gives a right
    // edge of 110.
    RECT before = window->rect;
    RECT after{X, Y, X + nWidth, Y + nHeight};
    user::windows().setPosition(window, after, bRepaint != FALSE);
    notifyGeometry(window, before, after);
    return TRUE;
  });
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    if (window == wm.desktop()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    Window* after = nullptr;
    // These four values are commands, not windows, so they must not reach the handle lookup.
    // HWND_TOP is zero, so a null hWndInsertAfter means the top.
    bool special = hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_BOTTOM ||
                   hWndInsertAfter == HWND_TOPMOST || hWndInsertAfter == HWND_NOTOPMOST;
    // The handle is looked up only when the z-order is to change; with SWP_NOZORDER it is ignored,
    // even if it names no window. Failing here leaves the window untouched.
    if (!(uFlags & SWP_NOZORDER) && !special && !(after = user::windowOrError(hWndInsertAfter))) return FALSE;

    bool repaint = !(uFlags & SWP_NOREDRAW);
    RECT before = window->rect;
    RECT rect = before;
    // Moving keeps the size and sizing keeps the position, so the two steps combine. From
    // (10,20,110,70), moving to (30,40) gives (30,40,130,90); a size of 50 by 60 then gives
    // (30,40,80,100).
    if (!(uFlags & SWP_NOMOVE)) {
      rect.right = X + (rect.right - rect.left);
      rect.bottom = Y + (rect.bottom - rect.top);
      rect.left = X;
      rect.top = Y;
    }
    if (!(uFlags & SWP_NOSIZE)) {
      rect.right = rect.left + cx;
      rect.bottom = rect.top + cy;
    }
    if (!(uFlags & SWP_NOZORDER)) {
      // Both the occupied area and the sibling order are taken before the change, because
      // afterwards there is nothing left to compare with.
      gdi::Region occupied = wm.occupiedRegion(window);
      std::vector<Window*> order = window->parent->children;
      if (hWndInsertAfter == HWND_TOP) wm.bringToTop(window);
      else if (hWndInsertAfter == HWND_BOTTOM) wm.placeAfter(window, nullptr);
      else if (hWndInsertAfter == HWND_TOPMOST) wm.setTopmost(window, true);
      else if (hWndInsertAfter == HWND_NOTOPMOST) { if (window->exStyle & WS_EX_TOPMOST) wm.setTopmost(window, false); }
      else if (after->parent == window->parent) wm.placeAfter(window, after);
      // Repaints only if the order really changed, so raising a window that is already on top
      // costs nothing. The siblings are invalidated over the occupied area first, then the window
      // with its children.
      if (repaint && order != window->parent->children) {
        wm.invalidateScreenArea(occupied, window);
        wm.invalidateTree(window);
      }
    }
    // An unchanged rectangle skips both the repositioning and the messages, so a call that only
    // changes the z-order sends no WM_SIZE or WM_MOVE.
    if (rect.left != before.left || rect.top != before.top || rect.right != before.right ||
        rect.bottom != before.bottom) {
      wm.setPosition(window, rect, repaint);
      notifyGeometry(window, before, rect);
      // A handler destroyed the window during the size or move message. The requested change was
      // made, so the call still reports success.
      if (wm.find(hWnd) != window) return TRUE;
    }
    if (uFlags & SWP_FRAMECHANGED) wm.invalidateFrame(window);
    if (uFlags & SWP_HIDEWINDOW) wm.setVisible(window, false);
    if (uFlags & SWP_SHOWWINDOW) wm.setVisible(window, true);
    // Activation is the default: unless SWP_NOACTIVATE is given, even a plain move activates a
    // visible top-level window. The check comes after the show and hide flags, so it sees the
    // final visibility.
    if (wm.find(hWnd) == window && !(uFlags & SWP_NOACTIVATE) && isTopLevel(window) && window->visibleFlag())
      wm.activate(window, WA_ACTIVE);
    return TRUE;
  });
}

// ---------------------------------------------------------------- showing and activation

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    // Read before the change, since the result is the earlier state and not success. It is the
    // window's own flag, so a shown child of a hidden parent counts as visible here, unlike in
    // IsWindowVisible.
    bool was = window->visibleFlag();
    switch (nCmdShow) {
      case SW_HIDE:
        user::windows().setVisible(window, false);
        break;
      case SW_SHOWNORMAL:
      case SW_SHOW:
        show(window, true);
        break;
      case SW_SHOWNOACTIVATE:
      case SW_SHOWNA:
        show(window, false);
        break;
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return was;
  });
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  std::vector<Window*> tops;
  // Hidden windows are included, so a program can find an instance that is running but not shown.
  user::windows().topLevelWindows(tops, false);
  for (Window* window : tops) {
    // A null class name or title matches everything, so passing null for both returns the first
    // window of the list. Titles must match in full, ignoring case.
    if (lpClassName && !classMatches(window, lpClassName)) continue;
    if (lpWindowName && !device::equalsIgnoreCase(window->text, lpWindowName)) continue;
    return window->handle;
  }
  return nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    // The lowest bit set means the window together with its owned windows: they follow it anyway.
    HWND handle = reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(hWnd) & ~static_cast<UINT_PTR>(1));
    Window* window = user::windowOrError(handle);
    if (!window) return FALSE;
    WindowManager& wm = user::windows();
    if (Window* top = wm.topLevelOf(window)) {
      // Activating the active window again would change nothing about who is active, so it is only
      // raised.
      if (top == wm.active()) wm.bringToTop(top);
      else wm.activate(top, WA_ACTIVE);
    }
    return TRUE;
  });
}

// There is a single active window for the whole device, so the foreground window and the active
// window are the same one.
HWND WINAPI GetForegroundWindow(void) { return handleOf(user::windows().active()); }

HWND WINAPI SetActiveWindow(HWND hWnd) {
  return user::guarded<HWND>(nullptr, [&]() -> HWND {
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return nullptr;
    // A child can be passed too: activation goes to the top-level window that contains it.
    Window* top = wm.topLevelOf(window);
    return handleOf(wm.activate(top, WA_ACTIVE));
  });
}

HWND WINAPI GetActiveWindow(void) { return handleOf(user::windows().active()); }

HWND WINAPI GetDesktopWindow(void) { return user::windows().desktop()->handle; }

// ---------------------------------------------------------------- focus, capture, enabling

HWND WINAPI SetFocus(HWND hWnd) {
  return user::guarded<HWND>(nullptr, [&]() -> HWND {
    Window* window = nullptr;
    // A null handle is valid and takes the focus away from all windows; only a non-null handle
    // that names no window is an error. A null result can thus mean either failure or no earlier
    // focus.
    if (hWnd && !(window = user::windowOrError(hWnd))) return nullptr;
    return handleOf(user::windows().setFocus(window));
  });
}

HWND WINAPI GetFocus(void) { return handleOf(user::windows().focus()); }

HWND WINAPI SetCapture(HWND hWnd) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return nullptr;
  return handleOf(user::windows().setCapture(window));
}

BOOL WINAPI ReleaseCapture(void) {
  user::windows().releaseCapture();
  return TRUE;
}

HWND WINAPI GetCapture(void) { return handleOf(user::windows().capture()); }

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowManager& wm = user::windows();
    Window* window = user::windowOrError(hWnd);
    if (!window) return FALSE;
    bool wasDisabled = !window->enabled();
    // Nothing to do if the window is already in the requested state, so WM_ENABLE goes out only on
    // a real change. The negation turns any non-zero bEnable into a proper bool for the
    // comparison.
    if (wasDisabled == !bEnable) return wasDisabled;
    if (bEnable) {
      window->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
      window->style |= WS_DISABLED;
      // A disabled window keeps neither the keyboard nor the stylus.
      if (wm.focus() && wm.inTree(window, wm.focus())) wm.setFocus(nullptr);
      // The test covers descendants, as the capture may belong to a control inside the disabled
      // window. Capture held elsewhere is left alone.
      if (wm.capture() && wm.inTree(window, wm.capture())) wm.releaseCapture();
    }
    if (wm.find(hWnd) == window) user::send(window, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    // Reports whether the window was disabled before, not whether the call worked: enabling a
    // disabled window gives TRUE, disabling an enabled one gives FALSE.
    return wasDisabled;
  });
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  Window* window = user::windowOrError(hWnd);
  return window && window->enabled();
}

// ---------------------------------------------------------------- text

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return FALSE;
  // The text goes through the window procedure and is not written to the window directly, so a
  // control can handle WM_SETTEXT in its own way. Both text getters work the same way.
  return user::send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  // Emptied before the handle check, so the caller has a terminated string even when the handle is
  // bad or the procedure writes nothing.
  if (lpString && nMaxCount > 0) lpString[0] = L'\0';
  Window* window = user::windowOrError(hWnd);
  if (!window || !lpString || nMaxCount <= 0) return 0;
  return static_cast<int>(user::send(window, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                     reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  return static_cast<int>(user::send(window, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------------- metrics

// The work area is the screen until the shell's taskbar claims its band; other actions are not supported.
BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  (void)uiParam;
  (void)fWinIni;
  WindowManager& wm = user::windows();
  RECT* area = static_cast<RECT*>(pvParam);
  switch (uiAction) {
    case SPI_GETWORKAREA:
      if (!area) break;
      *area = wm.workArea();
      return TRUE;
    case SPI_SETWORKAREA: {
      const RECT& screen = wm.desktop()->rect;
      // A null rectangle gives the whole screen back, for when no band is reserved any more.
      if (!area) {
        wm.setWorkArea(screen);
        return TRUE;
      }
      // The area must lie within the screen and must not be empty. On a 240 by 320 screen
      // (0,26,240,320) is accepted, while (0,0,240,321) reaches past the bottom and is refused,
      // leaving the old work area in place.
      if (area->left < screen.left || area->top < screen.top || area->right > screen.right ||
          area->bottom > screen.bottom || area->left >= area->right || area->top >= area->bottom)
        break;
      wm.setWorkArea(*area);
      return TRUE;
    }
    default:
      break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// A Pocket PC at 96 dpi; unknown indexes give 0.
int WINAPI GetSystemMetrics(int nIndex) {
  const auto& settings = user::windows().device().settings();
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return settings.screenWidth;
    case SM_CYSCREEN: return settings.screenHeight;
    // On a 320 pixel high screen this gives 294. It is a fixed deduction and does not follow the
    // work area set through SPI_SETWORKAREA.
    case SM_CYFULLSCREEN: return settings.screenHeight - 26;  // less the navigation bar
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 13;
    case SM_CYCAPTION: return 26;
    case SM_CYMENU: return 26;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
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
