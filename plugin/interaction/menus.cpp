// Popup menus of the item: at a point of the window, the tools menu loaded per showing, the item menus.
#include "interaction/menus.h"

#include "host/item_window_resources.h"
#include "host/module_objects.h"
#include "resources/resource.h"
#include "settings/pim_programs.h"

namespace {

struct ItemMenu {
  UniqueMenu ItemWindowResources::*menu;
  UINT openCommand;
};

const ItemMenu kItemMenus[kTabCount] = {
    {&ItemWindowResources::appointmentMenu, ID_OPEN_APPOINTMENT},
    {&ItemWindowResources::taskMenu, ID_OPEN_TASK},
    {&ItemWindowResources::contactMenu, ID_OPEN_CONTACT},
};

}  // namespace

void showMenuInWindow(HWND window, HMENU menu, LONG x, LONG y) {
  HMENU popup = menu ? GetSubMenu(menu, 0) : NULL;
  if (!popup) return;
  RECT windowRect = {};
  GetWindowRect(window, &windowRect);
  TrackPopupMenuEx(popup, 0, windowRect.left + x, windowRect.top + y, window, NULL);
}

void showToolsMenu(HWND window, LONG x, LONG y) {
  UniqueMenu tools;
  tools.reset(LoadMenuW(itemWindowState.moduleInstance, MAKEINTRESOURCEW(IDM_TOOLS_MENU)));
  showMenuInWindow(window, tools.get(), x, y);
}

void showItemMenu(HWND window, LONG tab, LONG x, LONG y) {
  if (tab < 0 || tab >= kTabCount) return;
  const ItemMenu& itemMenu = kItemMenus[tab];
  HMENU menu = windowMenu(window, itemMenu.menu);
  // The greying stays in the loaded menu until the window is created anew.
  if (menu && todaySettings.usedPim == kPocketInformant)
    EnableMenuItem(menu, itemMenu.openCommand, MF_BYCOMMAND | MF_GRAYED);
  showMenuInWindow(window, menu, x, y);
}
