// TranslateAcceleratorW: a key stroke found in an accelerator table becomes WM_COMMAND to the window.
#include "kernel/api_boundary.h"
#include "user/accelerators.h"
#include "user/input.h"
#include "user/window_manager.h"

extern "C" int WINAPI TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  return device::guarded<int>(0, [&]() -> int {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (!user::findAcceleratorTable(hAccTable)) {
      SetLastError(ERROR_INVALID_ACCEL_HANDLE);
      return 0;
    }
    // Only key presses and characters can be accelerators; a message without a window has no target.
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_CHAR) return 0;
    if (!hWnd) return 0;
    if (!user::windowOrError(hWnd)) return 0;
    uint8_t modifiers = lpMsg->message == WM_KEYDOWN ? FVIRTKEY : 0;
    if (user::keyIsDown(VK_SHIFT)) modifiers |= FSHIFT;
    if (user::keyIsDown(VK_CONTROL)) modifiers |= FCONTROL;
    if (user::keyIsDown(VK_MENU)) modifiers |= FALT;
    auto command = user::findAccelerator(hAccTable, static_cast<uint16_t>(lpMsg->wParam), modifiers);
    if (!command) return 0;
    // The high word 1 tells the window that the command came from an accelerator.
    SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(*command, 1), 0);
    return 1;
  });
}
