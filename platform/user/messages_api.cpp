// Message API: sending, posting, the GetMessageW / PeekMessageW loop, translation, dispatch, default handling, timers.
#include <algorithm>
#include <cstring>

#include "user/dialog_manager.h"
#include "user/message_pump.h"
#include "user/window_manager.h"

using user::Window;

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

bool filterWindowValid(HWND hwnd) {
  if (!hwnd || hwnd == kThreadMessagesOnly) return true;
  return user::windowOrError(hwnd) != nullptr;
}

MSG quitMessage(int exitCode) {
  MSG msg{};
  msg.message = WM_QUIT;
  msg.wParam = static_cast<WPARAM>(exitCode);
  msg.time = device::clock().tickCount();
  msg.pt = user::lastStylusPosition();
  return msg;
}

// The character a key makes with the current shift and control state; 0 when it makes none.
WCHAR characterFor(UINT key) {
  bool shift = user::keyIsDown(VK_SHIFT);
  bool control = user::keyIsDown(VK_CONTROL);
  if (key >= 'A' && key <= 'Z') {
    if (control) return static_cast<WCHAR>(key - 'A' + 1);
    return static_cast<WCHAR>(shift ? key : key + ('a' - 'A'));
  }
  if (key >= '0' && key <= '9') {
    static const wchar_t kShifted[] = L")!@#$%^&*(";
    return shift ? kShifted[key - '0'] : static_cast<WCHAR>(key);
  }
  switch (key) {
    case VK_SPACE: return L' ';
    case VK_RETURN: return L'\r';
    case VK_BACK: return L'\b';
    case VK_TAB: return L'\t';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

// A class brush below this is a system colour index plus one, which no class of the programs uses.
constexpr ULONG_PTR kSystemColourBrushLimit = 64;

LRESULT eraseBackground(Window* window, HDC dc) {
  HBRUSH brush = window->windowClass->background;
  if (!brush || reinterpret_cast<ULONG_PTR>(brush) < kSystemColourBrushLimit) return 0;
  RECT client = user::windows().clientRect(window);
  FillRect(dc, &client, brush);
  return 1;
}

}  // namespace

extern "C" {

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Window* window = user::windowOrError(hWnd);
  if (!window) return 0;
  return user::send(window, Msg, wParam, lParam);
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (hWnd && !user::windowOrError(hWnd)) return FALSE;
    MSG msg{};
    msg.hwnd = hWnd;  // NULL: a thread message
    msg.message = Msg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = device::clock().tickCount();
    msg.pt = user::lastStylusPosition();
    user::windows().queue().post(msg);
    return TRUE;
  });
}

void WINAPI PostQuitMessage(int nExitCode) { user::windows().queue().requestQuit(nExitCode); }

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  return user::guarded<BOOL>(-1, [&]() -> BOOL {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    user::MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
      if (!filterWindowValid(hWnd)) return -1;
      if (user::nextMessage(lpMsg, filter, true, true)) return lpMsg->message != WM_QUIT;
      // Nothing to do: the input source makes something happen. Without one, or once it has run dry,
      // every loop ends as if WM_QUIT had been posted, so nested loops unwind as well.
      user::InputSource* source = user::inputSource();
      if (!source || !source->next()) {
        *lpMsg = quitMessage(0);
        return FALSE;
      }
    }
  });
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!filterWindowValid(hWnd)) return FALSE;
    user::MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    return user::nextMessage(lpMsg, filter, (wRemoveMsg & PM_REMOVE) != 0, true);
  });
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpMsg) return FALSE;
    if (lpMsg->message == WM_KEYUP) return TRUE;
    if (lpMsg->message != WM_KEYDOWN) return FALSE;
    if (WCHAR ch = characterFor(static_cast<UINT>(lpMsg->wParam))) {
      MSG character = *lpMsg;
      character.message = WM_CHAR;
      character.wParam = static_cast<WPARAM>(ch);
      // The character is the next message the loop sees.
      user::windows().queue().postFirst(character);
    }
    return TRUE;
  });
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    // A timer with its own procedure calls it instead of the window procedure.
    if (lpMsg->hwnd && !user::windowOrError(lpMsg->hwnd)) return 0;
    reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  Window* window = user::windowOrError(lpMsg->hwnd);
  if (!window) return 0;
  if (lpMsg->message == WM_PAINT) {
    // The frame goes before the client, also for a procedure that paints without BeginPaint.
    user::paintFrame(window);
    if (user::windows().find(lpMsg->hwnd) != window) return 0;
  }
  return user::send(window, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return user::guarded<LRESULT>(0, [&]() -> LRESULT {
    Window* window = user::windows().find(hWnd);
    if (!window) return 0;
    switch (Msg) {
      case WM_ERASEBKGND:
        return eraseBackground(window, reinterpret_cast<HDC>(wParam));
      case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
        return 0;
      }
      case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        // The title bar shows the new text at once.
        user::windows().invalidateFrame(window);
        user::paintFrame(window);
        return TRUE;
      case WM_NCPAINT:
        if (window->hasDrawnFrame()) user::dialogs::paintCaption(hWnd);
        return 0;
      case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        size_t count = std::min<size_t>(window->text.size(), wParam - 1);
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        std::memcpy(buffer, window->text.data(), count * sizeof(WCHAR));
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
      }
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
      case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hWnd);
        return 0;
      default:
        return 0;
    }
  });
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

// One thread serves every window, so no message ever comes from another thread.
BOOL WINAPI InSendMessage(void) { return FALSE; }

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  return user::guarded<UINT_PTR>(0, [&]() -> UINT_PTR {
    if (hWnd && !user::windowOrError(hWnd)) return 0;
    return user::windows().timers().set(hWnd, nIDEvent, uElapse, lpTimerFunc, device::clock().nowUtcMs());
  });
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  if (hWnd && !user::windowOrError(hWnd)) return FALSE;
  if (user::windows().timers().kill(hWnd, uIDEvent)) return TRUE;
  // An unknown timer is a bad identifier, as the device reports it.
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // extern "C"
