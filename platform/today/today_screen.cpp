// The Today screen: its window with the date band and background, its items and the item protocol.
#include "today/today_screen.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "today/item_registry.h"
#include "today/watermark.h"
#include "todaycmn.h"
#include "user/window_manager.h"

namespace today {
namespace {

constexpr wchar_t kScreenClass[] = L"TodayScreen";
constexpr wchar_t kScreenTitle[] = L"Today";
constexpr wchar_t kInitializeExport[] = L"InitializeCustomItem";
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshPeriodMs = 2000;
// Posted to the screen: the reload runs from the screen's own queue once the asking message has been
// handled, so an item that asks from inside one of its own messages (its timer) is not destroyed under it.
constexpr UINT kReloadMessage = WM_USER + 500;
constexpr int kDateBandHeight = 22;
constexpr int kDateMargin = 6;
constexpr LONG kDateFontHeight = -12;
constexpr wchar_t kDateFontFace[] = L"Tahoma";

constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kHighlightColor = RGB(0, 72, 160);
constexpr COLORREF kHighlightedTextColor = RGB(255, 255, 255);

struct HostedItem {
  RegisteredItem registration;
  TODAYLISTITEM record{};   // its address is what the item is given with every query
  std::string absence;      // why the item shows nothing, when it does not
};

class Screen : public device::Component {
 public:
  HWND window = nullptr;
  std::vector<std::unique_ptr<HostedItem>> items;  // display order
  std::vector<HMODULE> modules;                    // one reference per item whose module loaded
  WNDPROC previousDesktop = nullptr;
  int busy = 0;               // loading or querying the items: a reload waits until they are done
  bool reloadWanted = false;  // a reload came while busy
  bool reloadPosted = false;
  SYSTEMTIME shownDay{};
};

Screen* screen() { return device::current().findComponent<Screen>(); }

void postReload(Screen& s) {
  if (s.reloadPosted || !s.window) return;
  s.reloadPosted = PostMessageW(s.window, kReloadMessage, 0, 0) != FALSE;
}

// Items may run message loops of their own (a message box in their creation): while the screen walks its
// items, a reload asked for in such a loop waits for the walk to end.
class BusyScope {
 public:
  explicit BusyScope(Screen& s) : screen_(s) { ++screen_.busy; }
  ~BusyScope() {
    if (--screen_.busy == 0 && screen_.reloadWanted) {
      screen_.reloadWanted = false;
      postReload(screen_);
    }
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Screen& screen_;
};

template <size_t N>
void copyText(WCHAR (&target)[N], const std::wstring& text) {
  size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, target);
  target[length] = 0;
}

bool alive(HWND window) { return window && IsWindow(window); }

// The item window is told to drop its cache, then destroyed.
void releaseItemWindow(HostedItem& item) {
  HWND window = item.record.hwndCustom;
  item.record.hwndCustom = nullptr;
  if (!alive(window)) return;
  SendMessageW(window, WM_TODAYCUSTOM_CLEARCACHE, reinterpret_cast<WPARAM>(&item.record), 0);
  if (IsWindow(window)) DestroyWindow(window);
}

void layOut(Screen& s) {
  RECT client{};
  GetClientRect(s.window, &client);
  int top = kDateBandHeight;
  for (auto& item : s.items) {
    HWND window = item->record.hwndCustom;
    if (!alive(window)) continue;
    int height = static_cast<int>(item->record.cyp);
    SetWindowPos(window, nullptr, 0, top, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    top += height;
  }
}

void createItem(Screen& s, HostedItem& item) {
  const RegisteredItem& registration = item.registration;
  HMODULE module = LoadLibraryW(registration.dll.c_str());
  if (!module) {
    item.absence = "its module \"" + device::narrow(registration.dll) + "\" cannot be loaded (error " +
                   std::to_string(GetLastError()) + ")";
    return;
  }
  s.modules.push_back(module);
  auto initialize =
      reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void*>(GetProcAddressW(module, kInitializeExport)));
  if (!initialize) {
    item.absence = "its module exports no InitializeCustomItem";
    return;
  }
  item.record.hinstDLL = reinterpret_cast<HINSTANCE>(module);
  HWND window = initialize(&item.record, s.window);
  item.record.hwndCustom = window;
  if (!window) item.absence = "InitializeCustomItem returned no window";
}

std::unique_ptr<HostedItem> prepareItem(const RegisteredItem& registration, const Screen& s) {
  auto item = std::make_unique<HostedItem>();
  item->registration = registration;
  TODAYLISTITEM& record = item->record;
  copyText(record.szName, registration.name);
  record.tlit = tlitCustom;
  record.dwOrder = registration.order;
  record.fEnabled = TRUE;
  record.fOptions = registration.options ? TRUE : FALSE;
  record.grfFlags = registration.flags;
  copyText(record.szDLLPath, registration.dll);
  // An item reloaded keeps the height it last reported until it reports another.
  for (const auto& old : s.items)
    if (device::equalsIgnoreCase(old->registration.name, registration.name)) record.cyp = old->record.cyp;
  return item;
}

// Destroys the item windows and creates them anew from the registry. The modules of the old set are
// released only after the new set has loaded, so a module that stays registered stays loaded.
void loadItems(Screen& s) {
  if (s.busy) {
    s.reloadWanted = true;
    return;
  }
  BusyScope busy(s);
  std::vector<HMODULE> previous = std::move(s.modules);
  s.modules.clear();
  for (auto& item : s.items) releaseItemWindow(*item);

  std::vector<std::unique_ptr<HostedItem>> next;
  for (const auto& registration : readRegisteredItems())
    if (registration.enabled && registration.type == tlitCustom) next.push_back(prepareItem(registration, s));
  s.items = std::move(next);
  for (auto& item : s.items) createItem(s, *item);
  for (HMODULE module : previous) FreeLibrary(module);
  if (!s.window) return;
  layOut(s);
  InvalidateRect(s.window, nullptr, TRUE);
}

void refreshItems(Screen& s) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wYear != s.shownDay.wYear || now.wMonth != s.shownDay.wMonth || now.wDay != s.shownDay.wDay) {
    RECT band{0, 0, 0, kDateBandHeight};
    GetClientRect(s.window, &band);
    band.bottom = kDateBandHeight;
    InvalidateRect(s.window, &band, TRUE);
  }
  BusyScope busy(s);
  bool changed = false;
  for (auto& item : s.items) {
    HWND window = item->record.hwndCustom;
    if (!alive(window)) continue;
    if (SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&item->record), 0))
      changed = true;
  }
  if (changed && s.window) layOut(s);
}

class FontForOneDrawing {
 public:
  FontForOneDrawing(HDC dc, const LOGFONTW& description) : dc_(dc), font_(CreateFontIndirectW(&description)) {
    if (font_) previous_ = SelectObject(dc_, font_);
  }
  ~FontForOneDrawing() {
    if (!font_) return;
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }
  FontForOneDrawing(const FontForOneDrawing&) = delete;
  FontForOneDrawing& operator=(const FontForOneDrawing&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_ = nullptr;
};

void paintDateBand(Screen& s, HDC dc) {
  GetLocalTime(&s.shownDay);
  WCHAR date[80] = {};
  if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &s.shownDay, nullptr, date, 80)) return;
  LOGFONTW description{};
  description.lfHeight = kDateFontHeight;
  description.lfWeight = FW_BOLD;
  copyText(description.lfFaceName, kDateFontFace);
  FontForOneDrawing font(dc, description);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColor);
  RECT client{};
  GetClientRect(s.window, &client);
  RECT band{kDateMargin, 0, client.right - kDateMargin, kDateBandHeight};
  DrawTextW(dc, date, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT paint(Screen& s, HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc) paintDateBand(s, dc);
  EndPaint(window, &ps);
  return 0;
}

// Unknown indexes answer black, as an unset colour of the device's colour scheme.
COLORREF colorFor(WPARAM index) {
  switch (index) {
    case TODAYCOLOR_TEXT: return kTextColor;
    case TODAYCOLOR_HIGHLIGHT: return kHighlightColor;
    case TODAYCOLOR_HIGHLIGHTEDTEXT: return kHighlightedTextColor;
    default: return RGB(0, 0, 0);
  }
}

// The picture goes into the item's DC as it lies under the item, so its transparent parts match the
// screen around it. A request without a live item window paints nothing.
BOOL drawItemWatermark(HWND screenWindow, LPARAM lParam) {
  const auto* info = reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam);
  if (!info || !info->hdc || !alive(info->hwnd)) return FALSE;
  POINT item{0, 0}, origin{0, 0};
  ClientToScreen(info->hwnd, &item);
  ClientToScreen(screenWindow, &origin);
  return paintWatermark(info->hdc, info->rc, POINT{item.x - origin.x, item.y - origin.y}) ? TRUE : FALSE;
}

LRESULT CALLBACK screenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Screen* s = screen();
  if (!s || s->window != window) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      paintWatermark(reinterpret_cast<HDC>(wParam), client, POINT{0, 0});
      return 1;
    }
    case WM_PAINT: return paint(*s, window);
    case WM_TIMER:
      if (wParam == kRefreshTimer) refreshItems(*s);
      return 0;
    case TODAYM_GETCOLOR: return static_cast<LRESULT>(colorFor(wParam));
    case TODAYM_DRAWWATERMARK: return drawItemWatermark(window, lParam);
    case kReloadMessage:
      s->reloadPosted = false;
      loadItems(*s);
      return 0;
    case WM_DESTROY:
      s->window = nullptr;
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The desktop window hears WM_WININICHANGE 0xF2 for the Today screen; the rest is the plain desktop.
LRESULT CALLBACK desktopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Screen* s = screen();
  if (message == WM_WININICHANGE && wParam == TODAY_RELOAD_ITEMS && s && s->window) {
    postReload(*s);
    return 0;
  }
  if (s && s->previousDesktop) return s->previousDesktop(window, message, wParam, lParam);
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool registerScreenClass() {
  WNDCLASSW description{};
  description.lpfnWndProc = screenProcedure;
  description.lpszClassName = kScreenClass;
  description.hbrBackground = nullptr;
  if (RegisterClassW(&description)) return true;
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool start(std::string* error) {
  if (isRunning()) {
    *error = "the Today screen is already shown";
    return false;
  }
  if (!registerScreenClass()) {
    *error = "the Today screen's window class cannot be registered (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  Screen& s = device::current().component<Screen>();
  const auto& settings = device::current().settings();
  s.window = CreateWindowExW(0, kScreenClass, kScreenTitle, WS_POPUP | WS_VISIBLE, 0, 0, settings.screenWidth,
                             settings.screenHeight, nullptr, nullptr, nullptr, nullptr);
  if (!s.window) {
    *error = "the Today screen's window cannot be created (error " + std::to_string(GetLastError()) + ")";
    device::current().releaseComponent<Screen>();
    return false;
  }
  s.previousDesktop = user::setDesktopProcedure(desktopProcedure);
  SetTimer(s.window, kRefreshTimer, kRefreshPeriodMs, nullptr);
  GetLocalTime(&s.shownDay);
  loadItems(s);
  return true;
}

bool isRunning() {
  Screen* s = screen();
  return s && s->window;
}

bool isBusy() {
  Screen* s = screen();
  return s && s->busy;
}

void stop() {
  Screen* s = screen();
  if (!s) return;
  for (auto& item : s->items) releaseItemWindow(*item);
  s->items.clear();
  for (HMODULE module : s->modules) FreeLibrary(module);
  s->modules.clear();
  if (s->window) DestroyWindow(s->window);
  user::setDesktopProcedure(s->previousDesktop);
  device::current().releaseComponent<Screen>();
}

HWND screenWindow() {
  Screen* s = screen();
  return s ? s->window : nullptr;
}

std::optional<RECT> itemRect(std::wstring_view name, std::string* error) {
  Screen* s = screen();
  if (!s || !s->window) {
    *error = "the Today screen is not shown (boot first)";
    return std::nullopt;
  }
  for (const auto& item : s->items) {
    if (!device::equalsIgnoreCase(item->registration.name, name)) continue;
    RECT rect{};
    if (alive(item->record.hwndCustom) && GetWindowRect(item->record.hwndCustom, &rect)) return rect;
    *error = "item " + device::narrow(name) + " shows nothing: " +
             (item->absence.empty() ? "its window is gone" : item->absence);
    return std::nullopt;
  }
  *error = "no item " + device::narrow(name) + " is on the Today screen (not registered, disabled, or not a custom item)";
  return std::nullopt;
}

}  // namespace today
