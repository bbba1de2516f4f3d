// Update regions turned into painting: validation, the erase, WM_PAINT on demand, BeginPaint and window DCs.
#include "user/painting.h"

#include "gdi/gdi_state.h"

namespace user {

namespace {

// The part of the update region the window can show, in screen coordinates.
gdi::Region paintableRegion(WindowManager& wm, Window* window) {
  gdi::Region clip = window->update;
  POINT origin = wm.clientOrigin(window);
  clip.offset(origin.x, origin.y);
  clip.intersect(wm.visibleRegion(window, true));
  return clip;
}

}  // namespace

void validate(Window* window, const RECT* rect) {
  if (rect)
    window->update.subtract(*rect);
  else
    window->update = gdi::Region();
  if (window->update.empty()) window->eraseRequested = false;
}

bool updateBounds(Window* window, RECT* bounds, bool erase) {
  WindowManager& wm = windows();
  bool pending = !window->update.empty();
  if (bounds) *bounds = pending ? window->update.bounds() : RECT{0, 0, 0, 0};
  if (pending && erase && window->eraseRequested) {
    window->eraseRequested = false;
    HDC dc = gdi::createWindowDC(window->handle, wm.clientOrigin(window), paintableRegion(wm, window));
    send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    gdi::releaseWindowDC(dc);
  }
  return pending;
}

void paintNow(Window* window) {
  // Nothing to paint is the common case: a search updates its list once per item.
  if (!window->needsPaint()) return;
  WindowManager& wm = windows();
  if (!wm.reallyVisible(window)) return;
  HWND handle = window->handle;
  paintFrame(window);
  if (wm.find(handle) == window && !window->update.empty()) send(window, WM_PAINT, 0, 0);
}

HDC beginPaint(Window* window, PAINTSTRUCT* paint) {
  WindowManager& wm = windows();
  HWND handle = window->handle;
  // The frame is drawn first, as a WM_PAINT sent straight to the window has not had it drawn.
  paintFrame(window);
  if (wm.find(handle) != window) return nullptr;
  RECT bounds = window->update.empty() ? RECT{0, 0, 0, 0} : window->update.bounds();
  gdi::Region clip = paintableRegion(wm, window);
  bool erase = window->eraseRequested;
  // Validated before the erase, so what the erase handler invalidates comes back as a new WM_PAINT.
  window->update = gdi::Region();
  window->eraseRequested = false;
  HDC dc = gdi::createWindowDC(handle, wm.clientOrigin(window), clip);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = bounds;
  if (erase && dc) paint->fErase = send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

HDC windowDC(Window* window, bool client) {
  WindowManager& wm = windows();
  if (!window) {
    const auto& settings = wm.device().settings();
    return gdi::createWindowDC(nullptr, POINT{0, 0},
                               gdi::Region(RECT{0, 0, settings.screenWidth, settings.screenHeight}));
  }
  if (client) return gdi::createWindowDC(window->handle, wm.clientOrigin(window), wm.visibleRegion(window, true));
  RECT rect = wm.windowRectOnScreen(window);
  return gdi::createWindowDC(window->handle, POINT{rect.left, rect.top}, wm.visibleRegion(window, false));
}

}  // namespace user
