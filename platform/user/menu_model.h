// Menus behind HMENU: ordered items with text, command, flags and an owned submenu for popups.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kernel/device.h"
#include "kernel/handle_table.h"
#include "windef.h"
#include "winuser_menus.h"

namespace user {

struct MenuItem {
  std::wstring text;
  UINT id = 0;              // the command (0 for separators; popups of plain templates have none)
  UINT flags = 0;           // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, MF_MENUBREAK, ...
  HMENU submenu = nullptr;  // with MF_POPUP; destroyed with the menu that holds the item

  bool isSeparator() const;
  bool isPopup() const;
};

struct Menu {
  bool popup = false;  // CreatePopupMenu (and every submenu) rather than a menu bar
  std::vector<MenuItem> items;
};

struct MenuState : device::Component {
  device::HandleTable<Menu> menus{device::HandleSpace::Menu};
};

// The menu HMENU names, or null.
Menu* findMenu(HMENU menu);
// A new empty menu, counted as a live menu.
HMENU createMenuObject(bool popup);
// Destroys MENU and, depth first, the submenus of its popup items; false for an unknown handle.
bool destroyMenuObject(HMENU menu);

// An item found by command: the menu that holds it (possibly a submenu) and its position there.
struct MenuItemLocation {
  HMENU menu = nullptr;
  size_t position = 0;
  MenuItem* item = nullptr;
};
// The item at POSITION of MENU, or null.
MenuItem* menuItemAt(HMENU menu, int position);
// The first item with command ID, searching each popup's submenu where it stands; the popup item itself
// matches too (extended templates give popups commands). Nothing found: menu is null.
MenuItemLocation findMenuItemByCommand(HMENU menu, UINT id);

// AppendMenuW's new item at the end of MENU: a command ID, or with MF_POPUP the submenu ID names, which
// the menu then owns; TEXT is kept unless the item is a separator, a bitmap or drawn by its owner.
void appendMenuItem(Menu& menu, UINT flags, UINT_PTR id, LPCWSTR text);
// Whether such an item needs a text.
bool menuItemNeedsText(UINT flags);
// Takes the item out of its menu, destroying the submenu it opens.
void deleteMenuItem(const MenuItemLocation& found);
// Sets MF_GRAYED and MF_DISABLED as STATE has them and returns the previous state of those bits.
UINT setMenuItemState(MenuItem& item, UINT state);
// GetMenuItemInfoW's answer for the parts INFO's fMask asks for; the text is cut to INFO's buffer.
void describeMenuItem(const MenuItem& item, MENUITEMINFOW& info);

}  // namespace user
