// Start-up and tear-down of the item window: COM, drawing resources, menus, databases, first load.
#include <windows.h>
#include <wchar.h>
#include <windbase.h>

#include <new>

#include "host/handlers.h"
#include "host/item_window_resources.h"
#include "host/module_objects.h"
#include "host/view_refresh.h"
#include "pim/categories.h"
#include "render/item_painter.h"
#include "render/view_common.h"
#include "resources/resource.h"

namespace {

constexpr DWORD kNotifyRequestSize = 20;
constexpr LONG kHeaderFontHeight = 14;
const WCHAR kHeaderFontFace[] = L"Tahoma";
const WCHAR kCategoriesProblemFormat[] = L"Problems opening categories database:: %d";
const WCHAR kCategoriesProblemCaption[] = L"DB Problem";

HMENU loadMenu(int id) { return LoadMenuW(itemWindowState.moduleInstance, MAKEINTRESOURCEW(id)); }

void fillHeaderFont(LOGFONTW& font) {
  font = LOGFONTW{};
  font.lfHeight = kHeaderFontHeight;
  font.lfWeight = FW_BOLD;
  wcscpy(font.lfFaceName, kHeaderFontFace);
}

void fillNotifyRequests(HWND window, ItemWindowResources& resources) {
  for (DWORD tag = kAppointmentsTag; tag <= kCategoriesTag; ++tag) {
    CENOTIFYREQUEST& request = resources.notifyRequests[tag - 1];
    request = CENOTIFYREQUEST{};
    request.dwSize = kNotifyRequestSize;
    request.hwnd = window;
    request.dwFlags = CEDB_EXNOTIFICATION;
    request.hHeap = NULL;
    request.dwParam = tag;
  }
}

// Opens a database of the object store by identifier, or by name when OID is 0, with the tag's request.
HANDLE openDatabase(ItemWindowResources& resources, CEOID oid, const WCHAR* name, NotificationTag tag) {
  CEGUID objectStore;
  CREATE_SYSTEMGUID(&objectStore);
  WCHAR writableName[CEDB_MAXDBASENAMELEN] = {};
  wcsncpy(writableName, name, CEDB_MAXDBASENAMELEN - 1);
  return CeOpenDatabaseEx(&objectStore, &oid, writableName, 0, CEDB_AUTOINCREMENT,
                          &resources.notifyRequests[tag - 1]);
}

void reportCategoriesProblem(HWND window) {
  WCHAR text[80];
  formatText(text, kCategoriesProblemFormat, static_cast<int>(GetLastError()));
  MessageBoxW(window, text, kCategoriesProblemCaption, MB_YESNO);
}

// False when the information of an enumerated database cannot be read: start-up ends there.
bool openCategoriesDatabase(HWND window, ItemWindowResources& resources, CEOID* categoriesOid) {
  CategoriesDatabase found;
  CategoriesSearch search = findCategoriesDatabase(&found);
  if (search == CategoriesSearch::kFailed) return false;
  if (search == CategoriesSearch::kFound)
    resources.categoriesDatabase.reset(openDatabase(resources, found.oid, found.name, kCategoriesTag));
  if (resources.categoriesDatabase.get() == INVALID_HANDLE_VALUE) reportCategoriesProblem(window);
  *categoriesOid = found.oid;  // 0 when none was found
  return true;
}

void loadAll(const ItemWindowResources& resources) {
  itemStore.setNumDays(todaySettings.numOfDays);
  itemStore.clearAll();
  itemStore.loadDays(itemStore.numDays());
  readCategories(itemStore, resources.categoriesOid, resources.categoriesDatabase.get());
}

}  // namespace

void applyHeaderFontSize() {
  LONG height = kHeaderFontHeight;  // kept for a value outside 0..3
  fontHeightForTextSize(todaySettings.textSize, &height);
  itemWindowState.headerFont.lfHeight = height;
}

// Each step in the order start-up takes them; what a step made stays with the window's resources even when
// a later one ends start-up.
LRESULT onCreate(HWND window, UINT, WPARAM, LPARAM) {
  auto* made = new (std::nothrow) ItemWindowResources;
  if (!made) return 0;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
  ItemWindowResources& resources = *made;
  ItemWindowState& state = itemWindowState;
  if (!resources.com.initialize()) return 0;
  {
    WindowDC windowDC(window);
    resources.backBuffer.create(windowDC.get(), kBackBufferWidth, kBackBufferHeight);
    resources.headerArt.load(windowDC.get(), state.moduleInstance);
  }
  resources.appointmentMenu.reset(loadMenu(IDM_APPOINTMENT_MENU));
  resources.emptyAreaMenu.reset(loadMenu(IDM_EMPTY_AREA_MENU));
  resources.taskMenu.reset(loadMenu(IDM_TASK_MENU));
  resources.contactMenu.reset(loadMenu(IDM_CONTACT_MENU));
  resources.taskSortMenu.reset(loadMenu(IDM_TASK_SORT_MENU));
  resources.categoryMenu.reset(loadMenu(IDM_CATEGORY_MENU));
  fillHeaderFont(state.headerFont);
  fillNotifyRequests(window, resources);
  resources.appointmentsDatabase.reset(openDatabase(resources, 0, L"Appointments Database", kAppointmentsTag));
  resources.tasksDatabase.reset(openDatabase(resources, 0, L"Tasks Database", kTasksTag));
  resources.contactsDatabase.reset(openDatabase(resources, 0, L"Contacts Database", kContactsTag));
  CEOID categoriesOid = 0;
  if (!openCategoriesDatabase(window, resources, &categoriesOid)) return 0;
  todaySettings.reload();
  resources.categoriesOid = categoriesOid;
  loadAll(resources);
  rebuildCategoryMenu(window, resources.categoryMenu.get());
  applyHeaderFontSize();
  redrawCalendarView(window);
  redrawSpecialEventsView(window);
  redrawTasksView(window);
  state.heightReportPending = true;
  return 0;
}

// The resources' member order is the order of release.
LRESULT onDestroy(HWND window, UINT, WPARAM, LPARAM) {
  delete reinterpret_cast<ItemWindowResources*>(SetWindowLongPtrW(window, GWLP_USERDATA, 0));
  return 0;
}
