// Message API: sending, posting, the GetMessageW / PeekMessageW loop, translation, dispatch, default handling, timers.
#include "kernel/api_boundary.h"
#include "user/default_procedure.h"
#include "user/message_pump.h"
#include "user/window_manager.h"

using user::Window;

extern "C" {

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return device::guarded<LRESULT>(0, [&]() -> LRESULT {
    Window* window = user::windowOrError(hWnd);
    if (!window) return 0;
    return user::send(window, Msg, wParam, lParam);
  });
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (hWnd && !user::windowOrError(hWnd)) return FALSE;
    user::windows().queue().post(user::stampedMessage(hWnd, Msg, wParam, lParam));  // NULL: a thread message
    return TRUE;
  });
}

void WINAPI PostQuitMessage(int nExitCode) { user::windows().queue().requestQuit(nExitCode); }

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  return device::guarded<BOOL>(-1, [&]() -> BOOL {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    return user::waitForMessage(lpMsg, user::MessageFilter{hWnd, wMsgFilterMin, wMsgFilterMax});
  });
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!user::filterWindowExists(hWnd)) return FALSE;
    user::MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    return user::nextMessage(lpMsg, filter, (wRemoveMsg & PM_REMOVE) != 0, true);
  });
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL { return lpMsg && user::translateKey(*lpMsg); });
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  return device::guarded<LRESULT>(0, [&]() -> LRESULT { return lpMsg ? user::dispatch(*lpMsg) : 0; });
}

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return device::guarded<LRESULT>(0, [&]() -> LRESULT {
    Window* window = user::windows().find(hWnd);
    return window ? user::defaultProcedure(window, Msg, wParam, lParam) : 0;
  });
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return device::guarded<LRESULT>(0, [&]() -> LRESULT {
    if (!lpPrevWndFunc) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
  });
}

// One thread serves every window, so no message ever comes from another thread.
BOOL WINAPI InSendMessage(void) { return FALSE; }

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  return device::guarded<UINT_PTR>(0, [&]() -> UINT_PTR {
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
