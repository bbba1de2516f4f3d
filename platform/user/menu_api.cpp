// CreateMenu, CreatePopupMenu, DestroyMenu, GetSubMenu and GetMenuItemCount over the menu model.
#include "kernel/api_boundary.h"
#include "user/menu_model.h"
#include "user/window_manager.h"
#include "winbase.h"
#include "winerror.h"
#include "winresources.h"

extern "C" {

HMENU WINAPI CreateMenu(void) {
  return device::guarded<HMENU>(nullptr, [] { return user::createMenuObject(false); });
}

HMENU WINAPI CreatePopupMenu(void) {
  return device::guarded<HMENU>(nullptr, [] { return user::createMenuObject(true); });
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  if (!user::destroyMenuObject(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  if (!user::findMenu(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  // An item without a submenu, or no item at that position, gives NULL without an error.
  const user::MenuItem* item = user::menuItemAt(hMenu, nPos);
  return item && item->isPopup() ? item->submenu : nullptr;
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
  const user::Menu* menu = user::findMenu(hMenu);
  if (!menu) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(menu->items.size());
}

}  // extern "C"
