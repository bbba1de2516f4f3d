// The library entry point (which also gives the options dialog the item state it changes) and the item-creation export.
#include <windows.h>
#include <todaycmn.h>

#include "host/handlers.h"
#include "host/module_objects.h"
#include "settings/options_dialog.h"

extern "C" BOOL WINAPI DllMain(HANDLE hinstDLL, DWORD fdwReason, LPVOID) {
  if (fdwReason == DLL_PROCESS_ATTACH) {
    itemWindowState.moduleInstance = static_cast<HINSTANCE>(hinstDLL);
    ItemWindowState& state = itemWindowState;
    bindOptionsDialog(OptionsDialogTarget{&todaySettings, &state.calendarScroll, &state.tasksScroll, &state.eventsScroll,
                                          &state.heightReportPending, &state.shellResetPending, &state.headerFont});
  } else if (fdwReason == DLL_PROCESS_DETACH) {
    UnregisterClassW(kItemClassName, itemWindowState.moduleInstance);
  }
  return TRUE;
}

extern "C" HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent) {
  if (!item || !item->fEnabled) return NULL;
  WNDCLASSW itemClass = {};
  itemClass.style = CS_HREDRAW | CS_VREDRAW;
  itemClass.lpfnWndProc = itemWindowProcedure;
  itemClass.hInstance = itemWindowState.moduleInstance;
  itemClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  itemClass.lpszClassName = kItemClassName;
  RegisterClassW(&itemClass);  // a class left from an earlier call does no harm
  return CreateWindowExW(0, kItemClassName, kItemClassName, WS_VISIBLE | WS_CHILD, 0, 0,
                         GetSystemMetrics(SM_CYSCREEN), 0, parent, NULL, itemWindowState.moduleInstance, NULL);
}
