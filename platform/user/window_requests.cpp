// What the window API asks of the window manager: creation, moves, SetWindowPos, showing, enabling, relations.
#include "kernel/wide_text.h"
#include "user/window_manager.h"

namespace user {

namespace {

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The rectangle SetWindowPos asks for: the position and the size each kept where the flags say so.
RECT requestedRect(const RECT& before, POINT at, SIZE size, UINT flags) {
  RECT rect = before;
  if (!(flags & SWP_NOMOVE)) rect = RECT{at.x, at.y, at.x + (before.right - before.left), at.y + (before.bottom - before.top)};
  if (!(flags & SWP_NOSIZE)) {
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
  }
  return rect;
}

}  // namespace

// ---------------------------------------------------------------- creation

void WindowManager::applyDefaultPlacement(CREATESTRUCTW& cs) const {
  bool child = (cs.style & WS_CHILD) != 0;
  // A default top-level window takes the work area (below the taskbar), as on the device.
  if (cs.x == CW_USEDEFAULT) {
    cs.x = child ? 0 : workArea_.left;
    cs.y = child ? 0 : workArea_.top;
  }
  if (cs.cx == CW_USEDEFAULT) {
    cs.cx = child ? 0 : workArea_.right - workArea_.left;
    cs.cy = child ? 0 : workArea_.bottom - workArea_.top;
  }
}

Window* WindowManager::createWindow(WindowClass* windowClass, const CREATESTRUCTW& cs, Window* parent, Window* owner) {
  Window* window = allocate(windowClass, cs, parent, owner);
  HWND handle = window->handle;
  try {
    return create(window, cs);
  } catch (...) {
    // Out of memory part way: the window goes again, as when WM_CREATE refuses it, and the failure stands.
    if (find(handle) == window) destroy(window);
    throw;
  }
}

Window* WindowManager::create(Window* window, const CREATESTRUCTW& cs) {
  HWND handle = window->handle;
  // The device sends WM_CREATE, then WM_SIZE and WM_MOVE; no WM_NCCREATE or WM_NCCALCSIZE.
  LRESULT created = send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  if (find(handle) != window) return nullptr;
  if (created == -1) {
    destroy(window);
    return nullptr;
  }
  notifyGeometry(window, window->rect, window->rect, true);
  if (find(handle) != window) return nullptr;
  if (cs.style & WS_VISIBLE) show(window, !(cs.style & WS_CHILD));
  return find(handle) == window ? window : nullptr;
}

// ---------------------------------------------------------------- relations

bool WindowManager::isChildOf(const Window* window, const Window* parent) const {
  for (const Window* node = window; node->isChild() && node->parent; node = node->parent)
    if (node->parent == parent) return true;
  return false;
}

Window* WindowManager::parentOf(const Window* window) const {
  if (window->isChild()) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : nullptr;
}

Window* WindowManager::related(Window* window, UINT relation) const {
  const std::vector<Window*>* siblings = window->parent ? &window->parent->children : nullptr;
  switch (relation) {
    case GW_CHILD:
      return window->children.empty() ? nullptr : window->children.front();
    case GW_OWNER:
      return window->owner;
    case GW_HWNDFIRST:
      return siblings ? siblings->front() : window;
    case GW_HWNDLAST:
      return siblings ? siblings->back() : window;
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
      if (!siblings) return nullptr;
      for (size_t i = 0; i < siblings->size(); ++i) {
        if ((*siblings)[i] != window) continue;
        if (relation == GW_HWNDNEXT) return i + 1 < siblings->size() ? (*siblings)[i + 1] : nullptr;
        return i > 0 ? (*siblings)[i - 1] : nullptr;
      }
      return nullptr;
    default:
      return nullptr;
  }
}

Window* WindowManager::childWithId(const Window* parent, int id) const {
  for (Window* child : parent->children)
    if (static_cast<LONG>(child->id) == id) return child;
  return nullptr;
}

Window* WindowManager::findTopLevel(LPCWSTR className, LPCWSTR title) const {
  for (Window* window : desktop_->children) {
    if (className && !window->windowClass->answersTo(className)) continue;
    if (title && !device::equalsIgnoreCase(window->text, title)) continue;
    return window;
  }
  return nullptr;
}

// ---------------------------------------------------------------- position

// WM_SIZE and WM_MOVE for what changed between two window rectangles.
void WindowManager::notifyGeometry(Window* window, const RECT& before, const RECT& after, bool always) {
  HWND handle = window->handle;
  bool sized = always || (before.right - before.left) != (after.right - after.left) ||
               (before.bottom - before.top) != (after.bottom - after.top);
  bool moved = always || before.left != after.left || before.top != after.top;
  if (sized) {
    RECT client = clientRect(window);
    send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (find(handle) != window) return;
  }
  if (moved) {
    POINT origin = clientOrigin(window);
    POINT base = window->parent ? clientOrigin(window->parent) : POINT{0, 0};
    send(window, WM_MOVE, 0, MAKELPARAM(origin.x - base.x, origin.y - base.y));
  }
}

void WindowManager::moveWindow(Window* window, const RECT& rect, bool repaint) {
  RECT before = window->rect;
  setPosition(window, rect, repaint);
  notifyGeometry(window, before, rect, false);
}

void WindowManager::reorder(Window* window, HWND insertAfter, Window* after, bool repaint) {
  gdi::Region occupied = occupiedRegion(window);
  std::vector<Window*> order = window->parent->children;
  if (insertAfter == HWND_TOP) {
    bringToTop(window);
  } else if (insertAfter == HWND_BOTTOM) {
    // A topmost window sent to the bottom is topmost no more, as SetWindowPos documents.
    window->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    layoutChanged();
    placeAfter(window, nullptr);
  } else if (insertAfter == HWND_TOPMOST) {
    setTopmost(window, true);
  } else if (insertAfter == HWND_NOTOPMOST) {
    if (window->exStyle & WS_EX_TOPMOST) setTopmost(window, false);
  } else if (after->parent == window->parent) {
    placeAfter(window, after);
  }
  if (repaint && order != window->parent->children) {
    invalidateScreenArea(occupied, window);
    invalidateTree(window);
  }
}

void WindowManager::setWindowPos(Window* window, HWND insertAfter, Window* after, POINT at, SIZE size, UINT flags) {
  HWND handle = window->handle;
  bool repaint = !(flags & SWP_NOREDRAW);
  RECT rect = requestedRect(window->rect, at, size, flags);
  if (!(flags & SWP_NOZORDER)) reorder(window, insertAfter, after, repaint);
  if (!sameRect(rect, window->rect)) {
    moveWindow(window, rect, repaint);
    if (find(handle) != window) return;
  }
  if (flags & SWP_FRAMECHANGED) invalidateFrame(window);
  if (flags & SWP_HIDEWINDOW) setVisible(window, false);
  if (flags & SWP_SHOWWINDOW) setVisible(window, true);
  if (find(handle) == window && !(flags & SWP_NOACTIVATE) && isTopLevel(window) && window->visibleFlag())
    activate(window, WA_ACTIVE);
}

// ---------------------------------------------------------------- showing, enabling, the foreground

void WindowManager::show(Window* window, bool activateIt) {
  setVisible(window, true);
  if (activateIt && isTopLevel(window) && find(window->handle) == window) activate(window, WA_ACTIVE);
}

bool WindowManager::enable(Window* window, bool enabled) {
  HWND handle = window->handle;
  bool wasDisabled = !window->enabled();
  if (wasDisabled == !enabled) return wasDisabled;
  if (enabled) {
    window->style &= ~static_cast<DWORD>(WS_DISABLED);
    layoutChanged();
  } else {
    window->style |= WS_DISABLED;
    layoutChanged();
    // A disabled window keeps neither the keyboard nor the stylus.
    if (focus_ && inTree(window, focus_)) setFocus(nullptr);
    if (capture_ && inTree(window, capture_)) releaseCapture();
  }
  if (find(handle) == window) send(window, WM_ENABLE, enabled ? TRUE : FALSE, 0);
  return wasDisabled;
}

void WindowManager::setForeground(Window* window) {
  Window* top = topLevelOf(window);
  if (!top) return;
  if (top == active_) bringToTop(top);
  else activate(top, WA_ACTIVE);
}

// ---------------------------------------------------------------- the work area

bool WindowManager::setWorkArea(const RECT* area) {
  const RECT& screen = desktop_->rect;
  if (!area) {
    workArea_ = screen;
    return true;
  }
  if (area->left < screen.left || area->top < screen.top || area->right > screen.right ||
      area->bottom > screen.bottom || area->left >= area->right || area->top >= area->bottom)
    return false;
  workArea_ = *area;
  return true;
}

}  // namespace user
