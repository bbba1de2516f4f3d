// HMENU objects: creation, lookup by position or command through submenus, destruction with submenus.
#include "user/menu_model.h"

#include <algorithm>
#include <cstring>

#include "winresrc.h"

namespace user {

namespace {

MenuState& menuState() { return device::current().component<MenuState>(); }

// Popup menus are nested a few levels in practice; a deeper chain is a cycle made by a program.
constexpr int kMaxMenuDepth = 64;

MenuItemLocation findByCommand(HMENU handle, UINT id, int depth) {
  Menu* menu = findMenu(handle);
  if (!menu || depth > kMaxMenuDepth) return {};
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& item = menu->items[i];
    if (item.id == id && !item.isSeparator() && (id != 0 || !item.isPopup())) return {handle, i, &item};
    if (item.isPopup()) {
      MenuItemLocation inner = findByCommand(item.submenu, id, depth + 1);
      if (inner.menu) return inner;
    }
  }
  return {};
}

}  // namespace

bool MenuItem::isSeparator() const { return (flags & MF_SEPARATOR) != 0; }
bool MenuItem::isPopup() const { return (flags & MF_POPUP) != 0 && submenu != nullptr; }

Menu* findMenu(HMENU menu) { return menuState().menus.find(menu); }

HMENU createMenuObject(bool popup) {
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  HMENU handle = device::toHandle<HMENU>(menuState().menus.add(std::move(menu)));
  device::accounting().opened(device::Counted::Menu);
  return handle;
}

bool destroyMenuObject(HMENU handle) {
  // Taken out of the table first, so a submenu chain that loops back ends here.
  std::unique_ptr<Menu> menu = menuState().menus.remove(handle);
  if (!menu) return false;
  device::accounting().closed(device::Counted::Menu);
  for (MenuItem& item : menu->items)
    if (item.submenu) destroyMenuObject(item.submenu);
  return true;
}

MenuItem* menuItemAt(HMENU handle, int position) {
  Menu* menu = findMenu(handle);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
  return &menu->items[static_cast<size_t>(position)];
}

MenuItemLocation findMenuItemByCommand(HMENU menu, UINT id) { return findByCommand(menu, id, 0); }

bool menuItemNeedsText(UINT flags) { return !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)); }

void appendMenuItem(Menu& menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuItem item;
  item.flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
  if (flags & MF_POPUP)
    item.submenu = reinterpret_cast<HMENU>(id);
  else
    item.id = static_cast<UINT>(id);
  if (menuItemNeedsText(flags)) item.text = text;
  menu.items.push_back(std::move(item));
}

void deleteMenuItem(const MenuItemLocation& found) {
  HMENU submenu = found.item->isPopup() ? found.item->submenu : nullptr;
  auto& items = findMenu(found.menu)->items;
  items.erase(items.begin() + static_cast<long>(found.position));
  if (submenu) destroyMenuObject(submenu);
}

UINT setMenuItemState(MenuItem& item, UINT state) {
  constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;
  UINT previous = item.flags & kStateBits;
  item.flags = (item.flags & ~kStateBits) | (state & kStateBits);
  return previous;
}

void describeMenuItem(const MenuItem& item, MENUITEMINFOW& info) {
  if (info.fMask & MIIM_TYPE) {
    info.fType = item.flags & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW | MFT_RADIOCHECK | MFT_MENUBREAK |
                               MFT_MENUBARBREAK | MFT_RIGHTJUSTIFY);
    if (item.isSeparator()) {
      info.cch = 0;
    } else if (info.dwTypeData && info.cch > 0) {
      // The text is cut to the buffer; cch comes back as the characters copied.
      size_t count = std::min<size_t>(item.text.size(), info.cch - 1);
      std::memcpy(info.dwTypeData, item.text.data(), count * sizeof(WCHAR));
      info.dwTypeData[count] = L'\0';
      info.cch = static_cast<UINT>(count);
    } else {
      info.cch = static_cast<UINT>(item.text.size());
    }
  }
  if (info.fMask & MIIM_STATE) info.fState = item.flags & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
  if (info.fMask & MIIM_ID) info.wID = item.id;
  if (info.fMask & MIIM_SUBMENU) info.hSubMenu = item.isPopup() ? item.submenu : nullptr;
  if (info.fMask & MIIM_DATA) info.dwItemData = 0;
}

}  // namespace user
