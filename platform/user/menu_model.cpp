// HMENU objects: creation, lookup by position or command through submenus, destruction with submenus.
#include "user/menu_model.h"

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

}  // namespace user
