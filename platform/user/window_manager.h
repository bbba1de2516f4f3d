// The window manager: classes, the window tree and its z-order, geometry, visible regions, focus and activation.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "kernel/device.h"
#include "kernel/handle_table.h"
#include "user/message_queue.h"
#include "user/timer_list.h"
#include "windows.h"

namespace user {

// The frame sizes GetSystemMetrics reports, which the window geometry uses as well.
constexpr int kBorderSize = 1;
constexpr int kCaptionHeight = 26;
constexpr int kDialogFrameSize = 3;
constexpr int kEdgeSize = 2;

struct WindowClass {
  std::wstring name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int liveWindows = 0;

  // NAME is the class's atom (MAKEINTATOM) or its name, ignoring case.
  bool answersTo(LPCWSTR name) const;
};

struct Window {
  HWND handle = nullptr;
  WindowClass* windowClass = nullptr;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::wstring text;
  RECT rect{};  // window rectangle in the parent's client coordinates (the screen for top-level windows)
  Window* parent = nullptr;
  Window* owner = nullptr;
  std::vector<Window*> children;  // z-order, topmost first
  UINT_PTR id = 0;                // GWL_ID: a child's identifier, a top-level window's menu
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;        // cbWndExtra bytes, reached with non-negative indexes
  gdi::Region update;             // client coordinates
  bool eraseRequested = false;
  bool frameUpdate = false;       // the drawn frame (title bar, border) needs WM_NCPAINT
  bool destroying = false;
  // visibleRegion's last answers (the whole window, the client area), kept while no window moved, was shown or
  // hidden, changed its frame style or its place in the tree: a search repaints one corner a thousand times.
  struct VisibleCache {
    uint64_t layout = 0;
    gdi::Region region;
  };
  mutable VisibleCache visibleCache[2];
  mutable uint64_t originLayout = 0;  // clientOrigin's last answer, under the same rule
  mutable POINT originCache{0, 0};

  bool isChild() const { return (style & WS_CHILD) != 0; }
  // Only captioned windows have a frame the device draws (through WM_NCPAINT).
  bool hasDrawnFrame() const { return (style & WS_CAPTION) == WS_CAPTION; }
  bool needsPaint() const { return frameUpdate || !update.empty(); }
  bool visibleFlag() const { return (style & WS_VISIBLE) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
};

// New update regions for several windows, worked out before any is applied: working them out may run out of
// memory, applying them cannot, so an invalidation takes effect whole or not at all.
class PendingUpdates {
 public:
  struct Entry {
    Window* window;
    gdi::Region update;  // the window's present update region to begin with
    bool erase = false;
    bool frame = false;
  };
  Entry& add(Window* window) {
    entries_.push_back(Entry{window, window->update});
    return entries_.back();
  }
  void apply() noexcept {
    for (Entry& entry : entries_) {
      entry.window->update = std::move(entry.update);
      if (entry.erase) entry.window->eraseRequested = true;
      if (entry.frame) entry.window->frameUpdate = true;
    }
    entries_.clear();
  }

 private:
  std::vector<Entry> entries_;
};

// The stylus and keys as the delivered input messages left them, and the source loops pull from.
struct InputState {
  InputSource* source = nullptr;
  bool stylusDown = false;
  POINT stylusPosition{0, 0};
  int64_t stylusTimeMs = 0;
  bool keysDown[256] = {};
};

class WindowManager : public device::Component {
 public:
  WindowManager();
  ~WindowManager() override;
  // The device is closing: every top-level window is destroyed as DestroyWindow does.
  void deviceClosing() override;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // --- classes
  WindowClass* findClass(LPCWSTR name, HINSTANCE instance, bool exactInstance);
  WindowClass* addClass(const WNDCLASSW& description);
  void removeClass(WindowClass* windowClass);
  // Unregisters every class of INSTANCE without live windows (a program that ended); returns how many.
  int removeClassesOf(HINSTANCE instance);

  // --- windows
  // The window a live handle names; the last one found is kept, as a search asks for the same window many
  // thousand times.
  Window* find(HWND handle) const {
    if (handle && handle == lastHandle_) return lastWindow_;
    return lookUp(handle);
  }
  Window* desktop() const { return desktop_; }
  // The creation sequence: the window made, WM_CREATE (-1 destroys it again), WM_SIZE and WM_MOVE, then
  // shown when the style has WS_VISIBLE; null when the window did not survive it.
  Window* createWindow(WindowClass* windowClass, const CREATESTRUCTW& cs, Window* parent, Window* owner);
  // CW_USEDEFAULT as the device takes it: a child at (0, 0) without a size, a top-level window on the work area.
  void applyDefaultPlacement(CREATESTRUCTW& cs) const;
  void destroy(Window* window);  // the whole DestroyWindow sequence
  bool isAlive(Window* window, HWND handle) const { return find(handle) == window && !window->destroying; }
  bool isTopLevel(const Window* window) const { return window->parent == desktop_; }
  // WINDOW is PARENT's child or, through child windows, a descendant of one.
  bool isChildOf(const Window* window, const Window* parent) const;
  // GetParent: a child's parent, a pop-up's owner; an overlapped window has none.
  Window* parentOf(const Window* window) const;
  // GetWindow's relations: GW_CHILD, GW_OWNER, and the first, last, next and previous sibling in z-order.
  Window* related(Window* window, UINT relation) const;
  // The first child of PARENT in z-order whose identifier (GWL_ID) is ID, or null.
  Window* childWithId(const Window* parent, int id) const;
  // The first top-level window in z-order whose class answers to CLASS_NAME and whose title is TITLE
  // (ignoring case); a null CLASS_NAME or TITLE matches any.
  Window* findTopLevel(LPCWSTR className, LPCWSTR title) const;

  // --- geometry (screen coordinates unless said otherwise)
  RECT nonClientInsets(const Window* window) const;
  POINT clientOrigin(const Window* window) const;  // screen position of client (0, 0)
  RECT windowRectOnScreen(const Window* window) const;
  RECT clientRect(const Window* window) const;  // client coordinates: (0, 0, width, height)
  RECT clientRectOnScreen(const Window* window) const;
  bool reallyVisible(const Window* window) const;  // the window and all its ancestors are shown
  // What of the window can be seen: clipped by its ancestors' client areas, minus the siblings above it
  // at every level and its own children (CE windows always clip their children). Kept with the window until the
  // next change of layout.
  const gdi::Region& visibleRegion(const Window* window, bool clientOnly) const;
  // The screen area the window and its children take up (what hiding it uncovers).
  gdi::Region occupiedRegion(const Window* window) const;
  Window* windowFromPoint(POINT screen, bool* discarded) const;

  // --- z-order
  void bringToTop(Window* window);
  void placeAfter(Window* window, Window* after);  // nullptr: bottom
  void setTopmost(Window* window, bool topmost);
  void topLevelWindows(std::vector<Window*>& out, bool visibleOnly) const;

  // --- position and visibility; each repaints what the change uncovers and exposes
  void setPosition(Window* window, const RECT& rect, bool repaint);
  // setPosition, then WM_SIZE and WM_MOVE for what changed.
  void moveWindow(Window* window, const RECT& rect, bool repaint);
  // SetWindowPos once its arguments hold: AFTER is the window named by INSERT_AFTER when that is no HWND_ value.
  void setWindowPos(Window* window, HWND insertAfter, Window* after, POINT at, SIZE size, UINT flags);
  bool setVisible(Window* window, bool visible);  // returns the previous visibility
  // Shows the window and, with ACTIVATE, activates it when it is a top-level window.
  void show(Window* window, bool activate);
  // WS_DISABLED set or cleared, then WM_ENABLE; a disabled tree gives up the focus and the stylus.
  // Returns whether the window was disabled.
  bool enable(Window* window, bool enabled);
  // Adds the parts of AREA (screen) that each visible window shows to its update region, with erase.
  // SKIP and its descendants are left alone.
  void invalidateScreenArea(const gdi::Region& area, const Window* skip);
  void invalidateClient(Window* window, const RECT* rect, bool erase);
  void invalidateTree(Window* window);
  // Marks the frame of a shown captioned window for WM_NCPAINT.
  void invalidateFrame(Window* window);

  // --- focus, capture, activation
  Window* focus() const { return focus_; }
  Window* capture() const { return capture_; }
  Window* active() const { return active_; }
  Window* setFocus(Window* window);
  Window* setCapture(Window* window);
  void releaseCapture();
  Window* activate(Window* window, WPARAM how);  // a top-level window (or nullptr); returns the previous one
  // Activates the top-level window of WINDOW, or raises it when it is active already.
  void setForeground(Window* window);
  Window* topLevelOf(Window* window) const;
  bool inTree(const Window* root, const Window* window) const;  // WINDOW is ROOT or one of its descendants

  // --- the work area: where default-sized windows go (the screen less the shell's taskbar once it is up)
  const RECT& workArea() const { return workArea_; }
  // A new work area (null: the whole screen); false when it leaves the screen or is empty.
  bool setWorkArea(const RECT* area);

  // --- desktop hook: messages sent to the desktop window go to this procedure
  WNDPROC setDesktopProcedure(WNDPROC procedure);

  // Every change to a window's rectangle, style, extended style, parent or children calls this, so the visible
  // regions worked out before are worked out again.
  void layoutChanged() { ++layout_; }

  // --- paint order: the first visible window with something to paint, or nullptr
  Window* nextWindowToPaint() const;

  MessageQueue& queue() { return queue_; }
  InputState& input() { return input_; }
  TimerList& timers() { return timers_; }
  device::Device& device() { return device_; }

 private:
  // What WINDOW adds to its parent's client origin: its place and the top and left of its frame.
  POINT originStep(const Window* window) const;
  // occupiedRegion of a shown WINDOW whose client area starts at ORIGIN on the screen.
  gdi::Region occupiedRegion(const Window* window, POINT origin) const;
  gdi::Region workOutVisibleRegion(const Window* window, bool clientOnly) const;
  Window* lookUp(HWND handle) const;
  Window* allocate(WindowClass* windowClass, const CREATESTRUCTW& cs, Window* parent, Window* owner);
  // createWindow's messages to the allocated WINDOW; null when it did not survive them.
  Window* create(Window* window, const CREATESTRUCTW& cs);
  void notifyGeometry(Window* window, const RECT& before, const RECT& after, bool always);
  // Carries out SetWindowPos's z-order change, repainting what it exposes.
  void reorder(Window* window, HWND insertAfter, Window* after, bool repaint);
  Window* paintCandidate(Window* window) const;
  void destroyTree(Window* window);
  void freeTree(Window* window);
  void detach(Window* window);
  void raise(Window* window);
  void insertChild(Window* parent, Window* child, size_t position);
  size_t topPosition(const Window* window) const;
  void invalidateWalk(Window* window, const gdi::Region& area, const Window* skip);
  // What invalidateWalk gives each window, added to UPDATES.
  void walkUpdates(Window* window, const gdi::Region& area, const Window* skip, PendingUpdates& updates) const;
  // What invalidateTree gives WINDOW, counted as shown, and its shown descendants, added to UPDATES.
  void treeUpdates(Window* window, PendingUpdates& updates) const;
  void activateAnother(Window* leaving);

  device::Device& device_;
  uint64_t layout_ = 1;  // moves on with each layoutChanged()
  device::HandleTable<Window> windows_{device::HandleSpace::Window};
  mutable HWND lastHandle_ = nullptr;  // what find() found last, forgotten when that window goes
  mutable Window* lastWindow_ = nullptr;
  std::list<WindowClass> classes_;
  ATOM nextAtom_ = 0xC000;
  Window* desktop_ = nullptr;
  WindowClass* desktopClass_ = nullptr;
  Window* focus_ = nullptr;
  Window* capture_ = nullptr;
  Window* active_ = nullptr;
  RECT workArea_{};
  MessageQueue queue_;
  TimerList timers_;
  InputState input_;
  std::unique_ptr<device::Scheduler> scheduler_;
};

// The window manager of the open device (created with its desktop window on first use).
WindowManager& windows();

// Looks up a window handle, setting ERROR_INVALID_WINDOW_HANDLE when it names no live window. Inline, with the
// state found inline too (windows() is exported, so calls to it go through the library's table): every window
// call of the API starts here, and a search updates its list once per item.
inline Window* windowOrError(HWND handle) {
  Window* window = device::current().component<WindowManager>().find(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// Sends a message straight to the window procedure (SendMessageW without the handle check).
LRESULT send(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_NCPAINT when the window's frame is marked for it (before its WM_PAINT, or at once).
void paintFrame(Window* window);

// Replaces the desktop window's procedure (the Today screen host); returns the previous one.
WNDPROC setDesktopProcedure(WNDPROC procedure);

}  // namespace user
