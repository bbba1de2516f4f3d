// Editing and reading menus: AppendMenuW, DeleteMenu, EnableMenuItem, GetMenuItemInfoW, and DrawMenuBar.
#include "kernel/api_boundary.h"
#include "user/menu_model.h"
#include "user/window_manager.h"

namespace {

// The item named by command or position; null with ERROR_MENU_ITEM_NOT_FOUND when there is none.
user::MenuItemLocation locate(HMENU menu, UINT item, bool byPosition) {
  user::MenuItemLocation found;
  if (byPosition) {
    if (user::MenuItem* at = user::menuItemAt(menu, static_cast<int>(item))) found = {menu, item, at};
  } else {
    found = user::findMenuItemByCommand(menu, item);
  }
  if (!found.item) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return found;
}

bool checkMenu(HMENU menu) {
  if (user::findMenu(menu)) return true;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return false;
}

}  // namespace

extern "C" {

BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    user::Menu* menu = user::findMenu(hMenu);
    HMENU submenu = reinterpret_cast<HMENU>(uIDNewItem);
    // A submenu must be another menu: it belongs to this one from now on and goes when it is destroyed.
    if (!menu || ((uFlags & MF_POPUP) && (!user::findMenu(submenu) || submenu == hMenu))) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if (user::menuItemNeedsText(uFlags) && !lpNewItem) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    user::appendMenuItem(*menu, uFlags, uIDNewItem, lpNewItem);
    return TRUE;
  });
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!checkMenu(hMenu)) return FALSE;
    user::MenuItemLocation found = locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!found.item) return FALSE;
    user::deleteMenuItem(found);
    return TRUE;
  });
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  if (!checkMenu(hMenu)) return -1;
  user::MenuItemLocation found = locate(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
  // The previous state (MF_ENABLED, MF_GRAYED or MF_DISABLED), or -1 when there is no such item.
  if (!found.item) return -1;
  return static_cast<BOOL>(user::setMenuItemState(*found.item, uEnable));
}

BOOL WINAPI GetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPMENUITEMINFOW lpmii) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!checkMenu(hMenu)) return FALSE;
    if (!lpmii || lpmii->cbSize < sizeof(MENUITEMINFOW)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    user::MenuItemLocation found = locate(hMenu, uItem, fByPosition != FALSE);
    if (!found.item) return FALSE;
    user::describeMenuItem(*found.item, *lpmii);
    return TRUE;
  });
}

BOOL WINAPI DrawMenuBar(HWND hWnd) {
  // Pocket PC windows have no menu bar of their own (the shell's menu bar is a window that paints itself),
  // so there is nothing to redraw beyond checking the window.
  return user::windowOrError(hWnd) ? TRUE : FALSE;
}

}  // extern "C"
