// The library entry point and the item-creation export the Today screen calls.
#include <windows.h>
#include <todaycmn.h>

#include "host/module_objects.h"

namespace {

const wchar_t kItemClassName[] = L"NorvaneWnd";

}  // namespace

extern "C" BOOL WINAPI DllMain(HANDLE hinstDLL, DWORD fdwReason, LPVOID) {
  if (fdwReason == DLL_PROCESS_ATTACH) {
    moduleInstance = static_cast<HINSTANCE>(hinstDLL);
  } else if (fdwReason == DLL_PROCESS_DETACH) {
    UnregisterClassW(kItemClassName, moduleInstance);
  }
  return TRUE;
}

// The item window does not exist yet: the item shows nothing on the Today screen, while loading the module
// has already read and repaired the settings.
extern "C" HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent) {
  (void)item;
  (void)parent;
  return NULL;
}
