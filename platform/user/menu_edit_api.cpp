// Editing and reading menus: AppendMenuW, DeleteMenu, EnableMenuItem, GetMenuItemInfoW, and DrawMenuBar.
#include <algorithm>
#include <cstring>

#include "user/menu_model.h"
#include "user/window_manager.h"

namespace {

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;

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
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    user::Menu* menu = user::findMenu(hMenu);
    if (!menu) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    user::MenuItem item;
    item.flags = uFlags & ~static_cast<UINT>(MF_BYPOSITION);
    if (uFlags & MF_POPUP) {
      if (!user::findMenu(reinterpret_cast<HMENU>(uIDNewItem)) || reinterpret_cast<HMENU>(uIDNewItem) == hMenu) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
      }
      // The submenu now belongs to this menu and goes when it is destroyed.
      item.submenu = reinterpret_cast<HMENU>(uIDNewItem);
    } else {
      item.id = static_cast<UINT>(uIDNewItem);
    }
    if (!(uFlags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) {
      if (!lpNewItem) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      item.text = lpNewItem;
    }
    menu->items.push_back(std::move(item));
    return TRUE;
  });
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!checkMenu(hMenu)) return FALSE;
    user::MenuItemLocation found = locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!found.item) return FALSE;
    HMENU submenu = found.item->isPopup() ? found.item->submenu : nullptr;
    auto& items = user::findMenu(found.menu)->items;
    items.erase(items.begin() + static_cast<long>(found.position));
    if (submenu) user::destroyMenuObject(submenu);
    return TRUE;
  });
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  if (!checkMenu(hMenu)) return -1;
  user::MenuItemLocation found = locate(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
  // The previous state (MF_ENABLED, MF_GRAYED or MF_DISABLED), or -1 when there is no such item.
  if (!found.item) return -1;
  UINT previous = found.item->flags & kStateBits;
  found.item->flags = (found.item->flags & ~kStateBits) | (uEnable & kStateBits);
  return static_cast<BOOL>(previous);
}

BOOL WINAPI GetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPMENUITEMINFOW lpmii) {
  return user::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!checkMenu(hMenu)) return FALSE;
    if (!lpmii || lpmii->cbSize < sizeof(MENUITEMINFOW)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    user::MenuItemLocation found = locate(hMenu, uItem, fByPosition != FALSE);
    if (!found.item) return FALSE;
    const user::MenuItem& item = *found.item;
    if (lpmii->fMask & MIIM_TYPE) {
      lpmii->fType = item.flags & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW | MFT_RADIOCHECK | MFT_MENUBREAK |
                                   MFT_MENUBARBREAK | MFT_RIGHTJUSTIFY);
      if (item.isSeparator()) {
        lpmii->cch = 0;
      } else if (lpmii->dwTypeData && lpmii->cch > 0) {
        // The text is cut to the buffer; cch comes back as the characters copied.
        size_t count = std::min<size_t>(item.text.size(), lpmii->cch - 1);
        std::memcpy(lpmii->dwTypeData, item.text.data(), count * sizeof(WCHAR));
        lpmii->dwTypeData[count] = L'\0';
        lpmii->cch = static_cast<UINT>(count);
      } else {
        lpmii->cch = static_cast<UINT>(item.text.size());
      }
    }
    if (lpmii->fMask & MIIM_STATE) lpmii->fState = item.flags & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (lpmii->fMask & MIIM_ID) lpmii->wID = item.id;
    if (lpmii->fMask & MIIM_SUBMENU) lpmii->hSubMenu = item.isPopup() ? item.submenu : nullptr;
    if (lpmii->fMask & MIIM_DATA) lpmii->dwItemData = 0;
    return TRUE;
  });
}

BOOL WINAPI DrawMenuBar(HWND hWnd) {
  // Pocket PC windows have no menu bar of their own (the shell's menu bar is a window that paints itself),
  // so there is nothing to redraw beyond checking the window.
  return user::windowOrError(hWnd) ? TRUE : FALSE;
}

}  // extern "C"
