// WM_COMMAND of the item window: the commands of its popup menus.
#include <windows.h>
#include <wchar.h>

#include "host/handlers.h"
#include "host/item_window_resources.h"
#include "host/module_objects.h"
#include "host/view_refresh.h"
#include "interaction/item_redraw.h"
#include "interaction/launching.h"
#include "interaction/pim_actions.h"
#include "pim/task_order.h"
#include "resources/resource.h"
#include "settings/options_dialog.h"
#include "settings/pim_programs.h"

namespace {

const WCHAR kDeleteQuestion[] = L"Are you sure you want to delete this item?";
const WCHAR kDeleteCaption[] = L"Delete Item";
const WCHAR kSearchProgramPath[] = L"\\Windows\\Norvane.exe";
const WCHAR kSearchMissingCaption[] = L"NV Solution missing";
const WCHAR kSearchMissingText[] =
    L"It looks like you don't have \"Norvane Solution\" installed. For more information on how to enjoy all "
    L"features of Norvane check our web-site http://www.example.com/norvane";

struct SortCommand {
  UINT command;
  LONG key;
};

const SortCommand kSortCommands[] = {
    {ID_SORT_DUE_DATE, kSortByDueDate},       {ID_SORT_IMPORTANCE, kSortByImportance},
    {ID_SORT_COMPLETE, kSortByComplete},      {ID_SORT_SENSITIVITY, kSortBySensitivity},
    {ID_SORT_SUBJECT, kSortBySubject},
};

// The shown tab takes the chosen item's text as its filter; a command the category menu does not hold
// changes nothing.
void applyCategoryFilter(HWND window, UINT command) {
  ItemWindowState& state = itemWindowState;
  HMENU categoryMenu = windowMenu(window, &ItemWindowResources::categoryMenu);
  HMENU popup = categoryMenu ? GetSubMenu(categoryMenu, 0) : NULL;
  WCHAR text[kCategoryFilterChars] = {};
  MENUITEMINFOW item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_TYPE;
  item.dwTypeData = text;
  item.cch = kCategoryFilterChars;
  if (!popup || !GetMenuItemInfoW(popup, command, FALSE, &item)) return;
  const LONG tab = state.currentTab;
  if (tab < 0 || tab >= kTabCount) return;
  wcscpy(state.categoryFilter[tab], text);
  if (tab == kTasksTab) {
    tasksView.SetCategoryFilter(state.categoryFilter[tab]);
    redrawTasksView(window);
  } else if (tab == kSpecialEventsTab) {
    specialEventsView.SetCategoryFilter(state.categoryFilter[tab]);
    redrawSpecialEventsView(window);
  } else {
    calendarView.SetCategoryFilter(state.categoryFilter[tab]);
    redrawCalendarView(window);
  }
  redrawWholeItem(window);
}

// The item leaves the view when its deletion comes back as a database notification.
void confirmAndDelete(HWND window) {
  if (MessageBoxW(window, kDeleteQuestion, kDeleteCaption, MB_YESNO) == IDYES)
    openPimItem(itemWindowState.selectedOid, itemWindowState.selectedKind, kDeleteItem);
}

void startSearchProgram(HWND window) {
  // The search handle is closed before the launch.
  if (!fileFound(kSearchProgramPath)) {
    MessageBoxW(window, kSearchMissingText, kSearchMissingCaption, MB_OK);
    return;
  }
  launchSearch(window);
}

bool sortByKey(HWND window, UINT command) {
  for (const SortCommand& sort : kSortCommands) {
    if (sort.command != command) continue;
    taskSortKey = sort.key;
    reorderTasks(window);
    return true;
  }
  return false;
}

// Every category the menu lists has a command, however many there are.
bool isCategoryCommand(UINT command) { return command == ID_CATEGORY_ALL || command >= ID_CATEGORY_FIRST; }

}  // namespace

LRESULT onCommand(HWND window, UINT, WPARAM wParam, LPARAM) {
  const UINT command = LOWORD(wParam);
  switch (command) {
    case ID_OPEN_APPOINTMENT:
    case ID_OPEN_TASK:
    case ID_OPEN_CONTACT:
      openPimItem(itemWindowState.selectedOid, itemWindowState.selectedKind, kDisplayItem);
      return 0;
    case ID_DELETE_APPOINTMENT:
    case ID_DELETE_TASK:
      confirmAndDelete(window);
      return 0;
    case ID_OPEN_CALENDAR:
      launchCalendar(window);
      return 1;
    case ID_OPEN_TASKS:
      launchTasks(window);
      return 1;
    case ID_OPEN_CONTACTS:
      launchContacts(window);
      return 1;
    case ID_SETTINGS:
      // What OK changes reaches the item through the state the host bound to the dialog.
      runOptionsDialog(window, itemWindowState.moduleInstance);
      return 1;
    case ID_NV_SEARCH:
      startSearchProgram(window);
      return 1;
    default:
      break;
  }
  if (sortByKey(window, command)) return 1;
  if (isCategoryCommand(command)) applyCategoryFilter(window, command);
  return 1;
}
