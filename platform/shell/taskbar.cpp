// The taskbar: its window, what it shows for the foreground window, the minute clock and its taps.
#include "shell/taskbar.h"

#include <algorithm>

#include "kernel/device.h"
#include "shell/start_menu.h"
#include "shell/taskbar_art.h"
#include "today/today_screen.h"
#include "user/controls.h"
#include "user/idle_hooks.h"
#include "user/window_manager.h"

namespace shell {
namespace {

constexpr wchar_t kTaskbarClass[] = L"HHTaskBar";
constexpr wchar_t kTodayTitle[] = L"Start";
constexpr UINT_PTR kClockTimer = 1;
// Posted by the idle check: a loop that found nothing to do delivers posted messages, not paints.
constexpr UINT kRepaintMessage = WM_USER + 1;
constexpr UINT kMinuteMs = 60000;

constexpr int kStartWidth = 26;   // the flag
constexpr int kButtonWidth = 26;  // OK or ×
constexpr int kClockWidth = 58;
constexpr int kTitleGap = 4;

struct Taskbar : device::Component {
  ~Taskbar() override {
    if (window && IsWindow(window)) DestroyWindow(window);
  }
  HWND window = nullptr;
  bool repaintPosted = false;
  // What was last painted, so a change of the foreground, its title or the minute repaints.
  std::wstring shownTitle;
  std::wstring shownClock;
  TaskbarButton shownButton = TaskbarButton::None;
};

Taskbar* taskbar() {
  if (!device::Device::isOpen()) return nullptr;
  Taskbar* t = device::current().findComponent<Taskbar>();
  return t && t->window ? t : nullptr;
}

int screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

// The top-level window the taskbar speaks for; the Today screen and an empty screen have none.
HWND programWindow() {
  HWND foreground = GetForegroundWindow();
  if (!foreground || foreground == today::screenWindow()) return nullptr;
  if (Taskbar* t = taskbar(); t && foreground == t->window) return nullptr;
  return IsWindowVisible(foreground) ? foreground : nullptr;
}

RECT titleRect() { return RECT{kStartWidth, 0, screenWidth() - kButtonWidth - kClockWidth, kTaskbarHeight}; }
RECT clockRect() {
  return RECT{screenWidth() - kButtonWidth - kClockWidth, 0, screenWidth() - kButtonWidth - kTitleGap, kTaskbarHeight};
}

void paint(HWND window, Taskbar& t) {
  PaintScope paint(window);
  HDC dc = paint.dc();
  RECT band{0, 0, screenWidth(), kTaskbarHeight};
  t.shownTitle = taskbarTitle();
  t.shownClock = taskbarClock();
  t.shownButton = taskbarButton();
  paintTaskbarBackground(dc, band);
  paintStartFlag(dc, startButtonRect());
  paintTaskbarText(dc, titleRect(), t.shownTitle, true, DT_LEFT | DT_END_ELLIPSIS);  // a long title is cut
  paintTaskbarText(dc, clockRect(), t.shownClock, false, DT_RIGHT);
  if (t.shownButton == TaskbarButton::Ok) paintOkButton(dc, rightButtonRect());
  else if (t.shownButton == TaskbarButton::Close) paintCloseButton(dc, rightButtonRect());
}

// ×: the program goes behind the Today screen and stays running, as the device's smart minimise does.
void minimise(HWND program) {
  HWND todayWindow = today::screenWindow();
  SetWindowPos(program, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (todayWindow) SetForegroundWindow(todayWindow);
}

void onTap(POINT at) {
  auto inside = [&](const RECT& r) { return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom; };
  if (inside(startButtonRect()) || inside(titleRect())) {
    openStartMenu();
    return;
  }
  if (!inside(rightButtonRect())) return;
  HWND program = programWindow();
  switch (taskbarButton()) {
    case TaskbarButton::Ok: PostMessageW(program, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0); break;
    case TaskbarButton::Close: minimise(program); break;
    case TaskbarButton::None: break;
  }
}

// The clock's timer is set to the next whole minute each time it fires.
void armClock(HWND window) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  UINT intoMinute = now.wSecond * 1000u + now.wMilliseconds;
  SetTimer(window, kClockTimer, kMinuteMs - std::min(intoMinute, kMinuteMs - 1), nullptr);
}

LRESULT CALLBACK taskbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Taskbar* t = device::current().findComponent<Taskbar>();
  if (!t || t->window != window) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      paint(window, *t);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam != kClockTimer) return 0;
      InvalidateRect(window, nullptr, FALSE);
      armClock(window);
      return 0;
    case kRepaintMessage:
      t->repaintPosted = false;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      onTap(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_DESTROY:
      t->window = nullptr;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Run whenever a loop idles: the foreground window, its title or the clock (set by hand) may have changed.
void followForeground() {
  Taskbar* t = taskbar();
  if (!t || t->repaintPosted) return;
  if (t->shownTitle != taskbarTitle() || t->shownButton != taskbarButton() || t->shownClock != taskbarClock())
    t->repaintPosted = PostMessageW(t->window, kRepaintMessage, 0, 0) != FALSE;
}

// Taken out when the family is unloaded (with the last module that loaded it), so no loop calls into it after.
const user::IdleHookRegistration followingForeground(&followForeground);

}  // namespace

void startShell() {
  Taskbar& t = device::current().component<Taskbar>();
  if (t.window && IsWindow(t.window)) return;
  user::controls::registerDeviceClass(kTaskbarClass, taskbarProcedure);
  int width = screenWidth(), height = GetSystemMetrics(SM_CYSCREEN);
  t.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTaskbarClass, L"", WS_POPUP, 0, 0, width,
                             kTaskbarHeight, nullptr, nullptr, nullptr, nullptr);
  if (!t.window) return;
  RECT work{0, kTaskbarHeight, width, height};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
  ShowWindow(t.window, SW_SHOWNOACTIVATE);
  armClock(t.window);
}

HWND taskbarWindow() {
  Taskbar* t = taskbar();
  return t ? t->window : nullptr;
}

std::wstring taskbarTitle() {
  HWND program = programWindow();
  if (!program) return kTodayTitle;
  std::wstring title = user::controls::windowText(program);
  return title.empty() ? kTodayTitle : title;
}

std::wstring taskbarClock() {
  WCHAR text[32] = {};
  if (!GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, text, 32)) return L"";
  return text;
}

// OK for a window that asks for it (SHIDIF_DONEBUTTON); × for any other program's main window.
TaskbarButton taskbarButton() {
  HWND program = programWindow();
  if (!program) return TaskbarButton::None;
  if (GetWindowLongW(program, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) return TaskbarButton::Ok;
  // A box or dialog over its owner closes with its own buttons.
  return GetWindow(program, GW_OWNER) ? TaskbarButton::None : TaskbarButton::Close;
}

RECT startButtonRect() { return RECT{0, 0, kStartWidth, kTaskbarHeight}; }
RECT rightButtonRect() { return RECT{screenWidth() - kButtonWidth, 0, screenWidth(), kTaskbarHeight}; }

}  // namespace shell
