// The Today screen: its window with the date band and background, its items and the item protocol.
#include "today/today_screen.h"

#include <algorithm>
#include <iterator>

#include "kernel/wide_text.h"
#include "today/screen_state.h"
#include "today/watermark.h"
#include "user/controls.h"
#include "user/window_manager.h"

namespace today {
namespace {

constexpr wchar_t kScreenClass[] = L"TodayScreen";
constexpr wchar_t kScreenTitle[] = L"Today";
constexpr wchar_t kOptionsExport[] = L"CustomItemOptionsDlgProc";
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshPeriodMs = 2000;
constexpr int kDateMargin = 6;
constexpr LONG kDateFontHeight = -12;
constexpr wchar_t kDateFontFace[] = L"Tahoma";

constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kHighlightColor = RGB(0, 72, 160);
constexpr COLORREF kHighlightedTextColor = RGB(255, 255, 255);

void paintDateBand(Screen& s, HDC dc) {
  GetLocalTime(&s.shownDay);
  WCHAR date[80] = {};
  if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &s.shownDay, nullptr, date, 80)) return;
  LOGFONTW description{};
  description.lfHeight = kDateFontHeight;
  description.lfWeight = FW_BOLD;
  std::copy_n(kDateFontFace, std::size(kDateFontFace), description.lfFaceName);
  user::controls::FontSelection font(dc, description);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColor);
  RECT client{};
  GetClientRect(s.window, &client);
  RECT band{kDateMargin, 0, client.right - kDateMargin, kDateBandHeight};
  DrawTextW(dc, date, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The date band is painted again when the day has changed since it was last painted.
void followDay(Screen& s) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wYear == s.shownDay.wYear && now.wMonth == s.shownDay.wMonth && now.wDay == s.shownDay.wDay) return;
  RECT band{};
  GetClientRect(s.window, &band);
  band.bottom = kDateBandHeight;
  InvalidateRect(s.window, &band, TRUE);
}

LRESULT paint(Screen& s, HWND window) {
  PaintScope painting(window);
  HDC dc = painting.dc();
  if (dc) paintDateBand(s, dc);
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
  if (!info || !info->hdc || !info->hwnd || !IsWindow(info->hwnd)) return FALSE;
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
      if (wParam != kRefreshTimer) return 0;
      followDay(*s);
      refreshItems(*s);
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
  // The screen fills the work area: below the taskbar once the shell is up.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  s.window = CreateWindowExW(0, kScreenClass, kScreenTitle, WS_POPUP | WS_VISIBLE, work.left, work.top,
                             work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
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
  releaseItems(*s);
  if (s->window) DestroyWindow(s->window);
  user::setDesktopProcedure(s->previousDesktop);
  device::current().releaseComponent<Screen>();
}

HWND screenWindow() {
  Screen* s = screen();
  return s ? s->window : nullptr;
}

namespace {

// The shown item of that name; nullptr with the reason when the screen or the item is not there.
HostedItem* findItem(std::wstring_view name, std::string* error) {
  Screen* s = screen();
  if (!s || !s->window) {
    *error = "the Today screen is not shown (boot first)";
    return nullptr;
  }
  for (const auto& item : s->items)
    if (device::equalsIgnoreCase(item->registration.name, name)) return item.get();
  *error = "no item " + device::narrow(name) + " is on the Today screen (not registered, disabled, or not a custom item)";
  return nullptr;
}

}  // namespace

bool openOptions(std::wstring_view name, std::string* error, HWND owner) {
  HostedItem* item = findItem(name, error);
  if (!item) return false;
  std::string shown = device::narrow(name);
  if (!item->record.fOptions) {
    *error = "item " + shown + " has no options";
    return false;
  }
  HINSTANCE module = item->record.hinstDLL;
  auto procedure = module ? reinterpret_cast<DLGPROC>(reinterpret_cast<void*>(
                                GetProcAddressW(reinterpret_cast<HMODULE>(module), kOptionsExport)))
                          : nullptr;
  if (!procedure) {
    *error = "item " + shown + "'s module exports no CustomItemOptionsDlgProc";
    return false;
  }
  if (DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_TODAY_CUSTOM), owner ? owner : screen()->window, procedure,
                      0) == -1) {
    *error = "item " + shown + "'s options dialog 500 cannot be opened (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

std::optional<RECT> itemRect(std::wstring_view name, std::string* error) {
  if (HostedItem* item = findItem(name, error)) {
    RECT rect{};
    HWND window = item->record.hwndCustom;
    if (window && IsWindow(window) && GetWindowRect(window, &rect)) return rect;
    *error = "item " + device::narrow(name) + " shows nothing: " +
             (item->absence.empty() ? "its window is gone" : item->absence);
  }
  return std::nullopt;
}

}  // namespace today
