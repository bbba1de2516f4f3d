// The window tree: classes, creation and destruction, z-order, geometry, visible regions, focus, activation.
#include "user/window_manager.h"

#include <algorithm>

#include "kernel/wide_text.h"
#include "user/message_pump.h"

namespace user {

namespace {

constexpr wchar_t kDesktopClassName[] = L"DesktopExplorerWindow";

WNDPROC& desktopHook() {
  static WNDPROC hook = nullptr;
  return hook;
}

// The desktop shows white where no window covers the screen; other messages go to the installed host.
LRESULT CALLBACK desktopProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (WNDPROC hook = desktopHook()) return hook(hwnd, message, wParam, lParam);
  if (message == WM_ERASEBKGND) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    FillRect(reinterpret_cast<HDC>(wParam), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return 1;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT offsetRect(RECT r, POINT by) {
  r.left += by.x;
  r.right += by.x;
  r.top += by.y;
  r.bottom += by.y;
  return r;
}

}  // namespace

WindowManager& windows() { return device::current().component<WindowManager>(); }

LRESULT send(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = window->procedure;
  if (!procedure) return 0;
  return procedure(window->handle, message, wParam, lParam);
}

WNDPROC setDesktopProcedure(WNDPROC procedure) { return windows().setDesktopProcedure(procedure); }

WindowManager::WindowManager() : device_(device::current()) {
  WNDCLASSW description{};
  description.lpfnWndProc = desktopProcedure;
  description.lpszClassName = kDesktopClassName;
  desktopClass_ = addClass(description);

  auto desktop = std::make_unique<Window>();
  desktop->windowClass = desktopClass_;
  desktop->procedure = desktopProcedure;
  desktop->style = WS_VISIBLE | WS_POPUP;
  desktop->rect = RECT{0, 0, device_.settings().screenWidth, device_.settings().screenHeight};
  workArea_ = desktop->rect;
  desktop_ = desktop.get();
  desktop_->handle = device::toHandle<HWND>(windows_.add(std::move(desktop)));
  ++desktopClass_->liveWindows;

  scheduler_ = createPumpScheduler();
  device_.setScheduler(scheduler_.get());
}

void WindowManager::deviceClosing() {
  // As a program's windows go when it ends: owned windows first, WM_DESTROY to each window and then its
  // children, so what their procedures own is given back. A WM_DESTROY may create a window: a few passes.
  constexpr int kPasses = 4;
  for (int pass = 0; pass < kPasses && !desktop_->children.empty(); ++pass) {
    std::vector<HWND> tops;
    for (Window* top : desktop_->children) tops.push_back(top->handle);
    for (HWND handle : tops)
      if (Window* window = find(handle); window && !window->destroying) destroy(window);
  }
}

WindowManager::~WindowManager() {
  // What deviceClosing could not destroy goes without messages, but its counts are returned.
  if (device_.scheduler() == scheduler_.get()) device_.setScheduler(nullptr);
  windows_.forEach([&](uintptr_t, Window& window) {
    if (&window != desktop_) device_.accounting().closed(device::Counted::Window);
  });
  desktopHook() = nullptr;
}

WNDPROC WindowManager::setDesktopProcedure(WNDPROC procedure) {
  WNDPROC previous = desktopHook();
  desktopHook() = procedure;
  return previous;
}

// ---------------------------------------------------------------- classes

bool WindowClass::answersTo(LPCWSTR className) const {
  if (IS_INTRESOURCE(className)) return atom == reinterpret_cast<ULONG_PTR>(className);
  return device::equalsIgnoreCase(name, className);
}

WindowClass* WindowManager::findClass(LPCWSTR name, HINSTANCE instance, bool exactInstance) {
  WindowClass* fallback = nullptr;
  for (auto& windowClass : classes_) {
    if (!windowClass.answersTo(name)) continue;
    if (windowClass.instance == instance) return &windowClass;
    if (!exactInstance && !fallback) fallback = &windowClass;
  }
  return fallback;
}

WindowClass* WindowManager::addClass(const WNDCLASSW& description) {
  WindowClass& windowClass = classes_.emplace_back();
  windowClass.name = description.lpszClassName;
  windowClass.atom = nextAtom_++;
  windowClass.style = description.style;
  windowClass.procedure = description.lpfnWndProc;
  windowClass.classExtra = description.cbClsExtra;
  windowClass.windowExtra = description.cbWndExtra;
  windowClass.instance = description.hInstance;
  windowClass.icon = description.hIcon;
  windowClass.cursor = description.hCursor;
  windowClass.background = description.hbrBackground;
  return &windowClass;
}

void WindowManager::removeClass(WindowClass* windowClass) {
  classes_.remove_if([&](const WindowClass& c) { return &c == windowClass; });
}

int WindowManager::removeClassesOf(HINSTANCE instance) {
  size_t before = classes_.size();
  classes_.remove_if([&](const WindowClass& c) { return c.instance == instance && c.liveWindows == 0; });
  return static_cast<int>(before - classes_.size());
}

// ---------------------------------------------------------------- windows

Window* WindowManager::lookUp(HWND handle) const {
  Window* window = handle ? windows_.find(handle) : nullptr;
  if (window) {
    lastHandle_ = handle;
    lastWindow_ = window;
  }
  return window;
}

size_t WindowManager::topPosition(const Window* window) const {
  // Topmost windows stay above the others among the top-level windows.
  if (window->parent != desktop_ || (window->exStyle & WS_EX_TOPMOST)) return 0;
  size_t position = 0;
  for (Window* sibling : desktop_->children) {
    if (!(sibling->exStyle & WS_EX_TOPMOST)) break;
    ++position;
  }
  return position;
}

void WindowManager::insertChild(Window* parent, Window* child, size_t position) {
  position = std::min(position, parent->children.size());
  parent->children.insert(parent->children.begin() + static_cast<long>(position), child);
  child->parent = parent;
  layoutChanged();
}

void WindowManager::detach(Window* window) {
  if (!window->parent) return;
  auto& siblings = window->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  layoutChanged();
}

Window* WindowManager::allocate(WindowClass* windowClass, const CREATESTRUCTW& cs, Window* parent, Window* owner) {
  auto object = std::make_unique<Window>();
  Window* window = object.get();
  window->windowClass = windowClass;
  window->procedure = windowClass->procedure;
  // The window becomes visible only once creation is over.
  window->style = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_VISIBLE);
  window->exStyle = cs.dwExStyle;
  if (cs.lpszName) window->text = cs.lpszName;
  window->rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  window->owner = owner;
  window->id = reinterpret_cast<UINT_PTR>(cs.hMenu);
  window->instance = cs.hInstance;
  window->extra.assign(static_cast<size_t>(std::max(0, windowClass->windowExtra)), 0);
  window->parent = parent;
  // Into the tree before it has a handle: a failure in either step leaves it in neither.
  insertChild(parent, window, topPosition(window));
  try {
    window->handle = device::toHandle<HWND>(windows_.add(std::move(object)));
  } catch (...) {
    // The failed add has freed the window already: only its address is compared, so not through detach.
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), window));
    layoutChanged();
    throw;
  }
  // Counted from the moment it has a handle, as the count of what closing the device finds.
  device_.accounting().opened(device::Counted::Window);
  ++windowClass->liveWindows;
  return window;
}

bool WindowManager::inTree(const Window* root, const Window* window) const {
  for (const Window* node = window; node; node = node->parent)
    if (node == root) return true;
  return false;
}

void WindowManager::destroy(Window* window) {
  if (window->destroying) return;
  HWND handle = window->handle;

  // Owned windows go first.
  std::vector<HWND> owned;
  for (Window* top : desktop_->children)
    if (top->owner == window) owned.push_back(top->handle);
  for (HWND h : owned)
    if (Window* w = find(h)) destroy(w);
  if (find(handle) != window) return;

  if (window->visibleFlag()) setVisible(window, false);
  if (find(handle) != window) return;
  if (active_ && inTree(window, active_)) activateAnother(window);
  if (find(handle) != window) return;
  if (focus_ && inTree(window, focus_)) {
    Window* losing = focus_;
    focus_ = nullptr;
    send(losing, WM_KILLFOCUS, 0, 0);
  }
  if (capture_ && inTree(window, capture_)) {
    Window* losing = capture_;
    capture_ = nullptr;
    send(losing, WM_CAPTURECHANGED, 0, 0);
  }
  if (find(handle) != window) return;

  // WM_DESTROY reaches the window first, then its children, while all of them still exist.
  destroyTree(window);
  if (find(handle) == window) freeTree(window);
}

void WindowManager::destroyTree(Window* window) {
  window->destroying = true;
  HWND handle = window->handle;
  send(window, WM_DESTROY, 0, 0);
  if (find(handle) != window) return;
  std::vector<HWND> children;
  for (Window* child : window->children) children.push_back(child->handle);
  for (HWND h : children)
    if (Window* child = find(h); child && !child->destroying) destroyTree(child);
}

void WindowManager::freeTree(Window* window) {
  while (!window->children.empty()) freeTree(window->children.front());
  // Windows it owns outlive it only if they were re-owned meanwhile; none keep a dangling owner.
  for (Window* top : desktop_->children)
    if (top->owner == window) top->owner = nullptr;
  if (focus_ == window) focus_ = nullptr;
  if (capture_ == window) capture_ = nullptr;
  if (active_ == window) active_ = nullptr;
  timers_.killAll(window->handle);
  queue_.forget(window->handle);
  detach(window);
  --window->windowClass->liveWindows;
  device_.accounting().closed(device::Counted::Window);
  if (lastHandle_ == window->handle) lastHandle_ = nullptr;
  windows_.remove(window->handle);
}

// ---------------------------------------------------------------- geometry

RECT WindowManager::nonClientInsets(const Window* window) const {
  RECT insets{0, 0, 0, 0};
  auto grow = [&](int by) {
    insets.left += by;
    insets.top += by;
    insets.right += by;
    insets.bottom += by;
  };
  if (window == desktop_) return insets;
  if ((window->style & WS_CAPTION) == WS_CAPTION) {
    grow(kBorderSize);
    insets.top += kCaptionHeight;
  } else if (window->style & WS_BORDER) {
    grow(kBorderSize);
  } else if (window->style & WS_DLGFRAME) {
    grow(kDialogFrameSize);
  }
  if (window->exStyle & WS_EX_CLIENTEDGE) grow(kEdgeSize);
  return insets;
}

POINT WindowManager::clientOrigin(const Window* window) const {
  if (window->originLayout == layout_) return window->originCache;
  POINT origin{0, 0};
  for (const Window* node = window; node != desktop_ && node->parent; node = node->parent) {
    POINT step = originStep(node);
    origin.x += step.x;
    origin.y += step.y;
  }
  window->originCache = origin;
  window->originLayout = layout_;
  return origin;
}

POINT WindowManager::originStep(const Window* window) const {
  RECT insets = nonClientInsets(window);
  return POINT{window->rect.left + insets.left, window->rect.top + insets.top};
}

RECT WindowManager::windowRectOnScreen(const Window* window) const {
  if (window == desktop_ || !window->parent) return window->rect;
  return offsetRect(window->rect, clientOrigin(window->parent));
}

RECT WindowManager::clientRect(const Window* window) const {
  RECT insets = nonClientInsets(window);
  LONG width = window->rect.right - window->rect.left - insets.left - insets.right;
  LONG height = window->rect.bottom - window->rect.top - insets.top - insets.bottom;
  return RECT{0, 0, std::max<LONG>(0, width), std::max<LONG>(0, height)};
}

RECT WindowManager::clientRectOnScreen(const Window* window) const {
  return offsetRect(clientRect(window), clientOrigin(window));
}

bool WindowManager::reallyVisible(const Window* window) const {
  for (const Window* node = window; node; node = node->parent)
    if (!node->visibleFlag()) return false;
  return true;
}

gdi::Region WindowManager::occupiedRegion(const Window* window) const {
  if (!reallyVisible(window)) return gdi::Region();
  return occupiedRegion(window, clientOrigin(window));
}

// Each level's client origin is the one below it less that window's place and frame: one walk up the tree
// finds them all, instead of a walk from every ancestor and sibling.
gdi::Region WindowManager::occupiedRegion(const Window* window, POINT origin) const {
  auto parentOrigin = [&](const Window* node, POINT at) {
    if (node == desktop_ || !node->parent) return POINT{0, 0};
    POINT step = originStep(node);
    return POINT{at.x - step.x, at.y - step.y};
  };
  POINT above = parentOrigin(window, origin);
  gdi::Region region(window == desktop_ || !window->parent ? window->rect : offsetRect(window->rect, above));
  POINT at = above;
  for (const Window* p = window->parent; p && p != desktop_; p = p->parent) {
    region.intersect(offsetRect(clientRect(p), at));
    at = parentOrigin(p, at);
  }
  region.intersect(desktop_->rect);
  at = origin;
  for (const Window* node = window; node->parent; node = node->parent) {
    at = parentOrigin(node, at);
    for (const Window* sibling : node->parent->children) {
      if (sibling == node) break;
      if (sibling->visibleFlag()) region.subtract(offsetRect(sibling->rect, at));
    }
  }
  return region;
}

const gdi::Region& WindowManager::visibleRegion(const Window* window, bool clientOnly) const {
  Window::VisibleCache& cache = window->visibleCache[clientOnly ? 1 : 0];
  if (cache.layout == layout_) return cache.region;
  cache.region = workOutVisibleRegion(window, clientOnly);
  cache.layout = layout_;
  return cache.region;
}

gdi::Region WindowManager::workOutVisibleRegion(const Window* window, bool clientOnly) const {
  if (!reallyVisible(window)) return gdi::Region();
  const POINT origin = clientOrigin(window);
  gdi::Region region = occupiedRegion(window, origin);
  if (region.empty()) return region;
  if (clientOnly) region.intersect(offsetRect(clientRect(window), origin));
  for (const Window* child : window->children)
    if (child->visibleFlag()) region.subtract(offsetRect(child->rect, origin));
  return region;
}

Window* WindowManager::windowFromPoint(POINT screen, bool* discarded) const {
  *discarded = false;
  for (Window* top : desktop_->children) {
    if (!top->visibleFlag() || !contains(windowRectOnScreen(top), screen)) continue;
    if (!top->enabled()) {
      // A disabled top-level window (the owner of a modal dialog) swallows the tap.
      *discarded = true;
      return nullptr;
    }
    Window* hit = top;
    for (bool descended = true; descended;) {
      descended = false;
      if (!contains(clientRectOnScreen(hit), screen)) break;
      for (Window* child : hit->children) {
        if (child->visibleFlag() && child->enabled() && contains(windowRectOnScreen(child), screen)) {
          hit = child;
          descended = true;
          break;
        }
      }
    }
    return hit;
  }
  return desktop_;
}

// ---------------------------------------------------------------- z-order

void WindowManager::bringToTop(Window* window) {
  Window* parent = window->parent;
  if (!parent) return;
  std::vector<Window*> order = parent->children;
  gdi::Region before = occupiedRegion(window);
  raise(window);
  if (order == parent->children || !reallyVisible(window)) return;
  // What the windows above used to hide now shows.
  gdi::Region exposed = occupiedRegion(window);
  for (const RECT& r : before.rects()) exposed.subtract(r);
  if (!exposed.empty()) invalidateWalk(window, exposed, nullptr);
}

void WindowManager::raise(Window* window) {
  Window* parent = window->parent;
  detach(window);
  insertChild(parent, window, topPosition(window));
  if (parent != desktop_) return;
  // Owned windows stay above their owner, in their own order.
  std::vector<Window*> owned;
  for (Window* top : desktop_->children)
    if (top->owner == window) owned.push_back(top);
  for (Window* w : owned) {
    detach(w);
    auto& siblings = desktop_->children;
    size_t at = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), window) - siblings.begin());
    insertChild(desktop_, w, (w->exStyle & WS_EX_TOPMOST) ? 0 : at);
  }
}

void WindowManager::placeAfter(Window* window, Window* after) {
  Window* parent = window->parent;
  if (!parent || after == window) return;
  detach(window);
  auto& siblings = parent->children;
  auto it = after ? std::find(siblings.begin(), siblings.end(), after) : siblings.end();
  size_t position = it == siblings.end() ? siblings.size() : static_cast<size_t>(it - siblings.begin()) + 1;
  insertChild(parent, window, std::max(position, topPosition(window)));
}

void WindowManager::setTopmost(Window* window, bool topmost) {
  if (window->parent != desktop_) return;
  if (topmost)
    window->exStyle |= WS_EX_TOPMOST;
  else
    window->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  layoutChanged();
  bringToTop(window);
}

void WindowManager::topLevelWindows(std::vector<Window*>& out, bool visibleOnly) const {
  for (Window* top : desktop_->children)
    if (!visibleOnly || top->visibleFlag()) out.push_back(top);
}

// ---------------------------------------------------------------- position, visibility, invalidation

void WindowManager::invalidateWalk(Window* window, const gdi::Region& area, const Window* skip) {
  PendingUpdates updates;
  walkUpdates(window, area, skip, updates);
  updates.apply();
}

void WindowManager::walkUpdates(Window* window, const gdi::Region& area, const Window* skip,
                                PendingUpdates& updates) const {
  if (window == skip || !window->visibleFlag()) return;
  gdi::Region part = visibleRegion(window, true);
  part.intersect(area);
  bool frameHit = false;
  if (window->hasDrawnFrame() && !window->frameUpdate) {
    // What of AREA falls on the frame: no client area, so no WM_PAINT would bring it back.
    gdi::Region frame = visibleRegion(window, false);
    frame.subtract(clientRectOnScreen(window));
    frame.intersect(area);
    frameHit = !frame.empty();
  }
  if (!part.empty() || frameHit) {
    PendingUpdates::Entry& entry = updates.add(window);
    if (!part.empty()) {
      POINT origin = clientOrigin(window);
      part.offset(-origin.x, -origin.y);
      for (const RECT& r : part.rects()) entry.update.unite(r);
      entry.erase = true;
    }
    entry.frame = frameHit;
  }
  for (Window* child : window->children) walkUpdates(child, area, skip, updates);
}

void WindowManager::invalidateScreenArea(const gdi::Region& area, const Window* skip) {
  if (!area.empty()) invalidateWalk(desktop_, area, skip);
}

void WindowManager::invalidateClient(Window* window, const RECT* rect, bool erase) {
  RECT client = clientRect(window);
  RECT part = client;
  if (rect && !gdi::intersectRect(part, client, *rect)) return;
  if (gdi::isEmptyRect(part)) return;
  window->update.unite(part);
  if (erase) window->eraseRequested = true;
}

void WindowManager::invalidateFrame(Window* window) {
  if (window->hasDrawnFrame() && reallyVisible(window)) window->frameUpdate = true;
}

void WindowManager::invalidateTree(Window* window) {
  if (!window->visibleFlag()) return;
  PendingUpdates updates;
  treeUpdates(window, updates);
  updates.apply();
}

void WindowManager::treeUpdates(Window* window, PendingUpdates& updates) const {
  RECT client = clientRect(window);
  bool hasClient = !gdi::isEmptyRect(client);
  if (hasClient || window->hasDrawnFrame()) {
    PendingUpdates::Entry& entry = updates.add(window);
    if (hasClient) {
      entry.update.unite(client);
      entry.erase = true;
    }
    entry.frame = window->hasDrawnFrame();
  }
  for (Window* child : window->children)
    if (child->visibleFlag()) treeUpdates(child, updates);
}

void WindowManager::setPosition(Window* window, const RECT& rect, bool repaint) {
  bool shown = reallyVisible(window);
  gdi::Region before = shown ? occupiedRegion(window) : gdi::Region();
  window->rect = rect;
  layoutChanged();
  // Parts of the update region outside the new client area are gone.
  window->update.intersect(clientRect(window));
  if (shown && repaint) {
    invalidateScreenArea(before, window);
    invalidateTree(window);
  }
}

bool WindowManager::setVisible(Window* window, bool visible) {
  bool was = window->visibleFlag();
  if (visible == was) return was;
  // What the change repaints is worked out before it is applied, so running out of memory changes nothing.
  PendingUpdates updates;
  if (visible) {
    if (!window->parent || reallyVisible(window->parent)) treeUpdates(window, updates);
    window->style |= WS_VISIBLE;
    layoutChanged();
    updates.apply();
    return was;
  }
  gdi::Region uncovered = occupiedRegion(window);
  // The windows below see the uncovered area only once this one is hidden.
  window->style &= ~static_cast<DWORD>(WS_VISIBLE);
  layoutChanged();
  try {
    if (!uncovered.empty()) walkUpdates(desktop_, uncovered, window, updates);
  } catch (...) {
    window->style |= WS_VISIBLE;
    layoutChanged();
    throw;
  }
  updates.apply();
  if (active_ && inTree(window, active_)) activateAnother(window);
  return was;
}

// ---------------------------------------------------------------- focus, capture, activation

Window* WindowManager::topLevelOf(Window* window) const {
  while (window && window->parent && window->parent != desktop_) window = window->parent;
  return window == desktop_ ? nullptr : window;
}

Window* WindowManager::setFocus(Window* window) {
  Window* previous = focus_;
  if (previous == window) return previous;
  HWND previousHandle = previous ? previous->handle : nullptr;
  HWND handle = window ? window->handle : nullptr;
  if (window) {
    Window* top = topLevelOf(window);
    if (top && top != active_) {
      activate(top, WA_ACTIVE);
      if (find(handle) != window) return find(previousHandle);
    }
  }
  focus_ = window;
  if (Window* losing = find(previousHandle)) send(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  if (window && focus_ == window && find(handle) == window)
    send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previousHandle), 0);
  return find(previousHandle);
}

Window* WindowManager::setCapture(Window* window) {
  Window* previous = capture_;
  capture_ = window;
  if (previous && previous != window)
    send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window ? window->handle : nullptr));
  return previous;
}

void WindowManager::releaseCapture() {
  Window* previous = capture_;
  capture_ = nullptr;
  if (previous) send(previous, WM_CAPTURECHANGED, 0, 0);
}

Window* WindowManager::activate(Window* window, WPARAM how) {
  Window* previous = active_;
  if (previous == window) return previous;
  HWND previousHandle = previous ? previous->handle : nullptr;
  HWND handle = window ? window->handle : nullptr;
  active_ = window;
  if (window) bringToTop(window);
  // The keyboard focus belongs to the active window's tree.
  if (focus_ && previous && inTree(previous, focus_)) {
    Window* losing = focus_;
    focus_ = nullptr;
    send(losing, WM_KILLFOCUS, 0, 0);
  }
  if (Window* leaving = find(previousHandle))
    send(leaving, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(handle));
  if (window && active_ == window && find(handle) == window)
    send(window, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(previousHandle));
  return find(previousHandle);
}

void WindowManager::activateAnother(Window* leaving) {
  Window* next = nullptr;
  Window* owner = leaving->owner;
  if (owner && owner->visibleFlag() && owner->enabled() && !inTree(leaving, owner)) next = owner;
  if (!next) {
    for (Window* top : desktop_->children) {
      // Windows that never take the activation (the taskbar, menus, notices) are passed over.
      if (top != leaving && top->visibleFlag() && top->enabled() && !(top->exStyle & WS_EX_NOACTIVATE) &&
          !(top->owner && inTree(leaving, top->owner))) {
        next = top;
        break;
      }
    }
  }
  activate(next, WA_ACTIVE);
}

// ---------------------------------------------------------------- paint order

Window* WindowManager::paintCandidate(Window* window) const {
  if (!window->visibleFlag()) return nullptr;
  if (window->needsPaint()) return window;
  for (Window* child : window->children)
    if (Window* found = paintCandidate(child)) return found;
  return nullptr;
}

Window* WindowManager::nextWindowToPaint() const {
  for (Window* top : desktop_->children)
    if (Window* found = paintCandidate(top)) return found;
  return desktop_->update.empty() ? nullptr : desktop_;
}

void paintFrame(Window* window) {
  if (!window->frameUpdate) return;
  window->frameUpdate = false;
  if (windows().reallyVisible(window)) send(window, WM_NCPAINT, 1, 0);
}

}  // namespace user
