// Accelerator API: LoadAcceleratorsW, DestroyAcceleratorTable and TranslateAcceleratorW.
#include "kernel/api_boundary.h"
#include "resources/module_resources.h"
#include "user/accelerators.h"
#include "user/window_manager.h"
#include "winresources.h"

extern "C" {

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
  return device::guarded<HACCEL>(nullptr, [&]() -> HACCEL {
    auto bytes = resources::findResourceBytes(hInstance, lpTableName, RT_ACCELERATOR);
    if (!bytes) return nullptr;
    auto table = user::readAcceleratorTable(*bytes);
    if (!table) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
    return user::addAcceleratorTable(std::move(table));
  });
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel) {
  if (user::removeAcceleratorTable(hAccel)) return TRUE;
  SetLastError(ERROR_INVALID_ACCEL_HANDLE);
  return FALSE;
}

// A key stroke found in the table becomes WM_COMMAND to the window.
int WINAPI TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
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
    if (!hWnd || !user::windowOrError(hWnd)) return 0;
    auto command = user::findAccelerator(hAccTable, static_cast<uint16_t>(lpMsg->wParam),
                                         user::heldModifiers(lpMsg->message == WM_KEYDOWN));
    if (!command) return 0;
    // The high word 1 tells the window that the command came from an accelerator.
    SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(*command, 1), 0);
    return 1;
  });
}

}  // extern "C"
