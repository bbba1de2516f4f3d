// Start-up and tear-down of the item window: COM, drawing resources, menus, databases, first load.
#include <windows.h>
#include <objbase.h>
#include <wchar.h>
#include <windbase.h>

#include "host/handlers.h"
#include "host/module_objects.h"
#include "host/view_refresh.h"
#include "pim/categories.h"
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

void fillNotifyRequests(HWND window) {
  for (DWORD tag = kAppointmentsTag; tag <= kCategoriesTag; ++tag) {
    CENOTIFYREQUEST& request = itemWindowState.notifyRequests[tag - 1];
    request = CENOTIFYREQUEST{};
    request.dwSize = kNotifyRequestSize;
    request.hwnd = window;
    request.dwFlags = CEDB_EXNOTIFICATION;
    request.hHeap = NULL;
    request.dwParam = tag;
  }
}

// Opens a database of the object store by identifier, or by name when OID is 0, with the tag's request.
HANDLE openDatabase(CEOID oid, const WCHAR* name, NotificationTag tag) {
  CEGUID objectStore;
  CREATE_SYSTEMGUID(&objectStore);
  WCHAR writableName[CEDB_MAXDBASENAMELEN] = {};
  wcsncpy(writableName, name, CEDB_MAXDBASENAMELEN - 1);
  return CeOpenDatabaseEx(&objectStore, &oid, writableName, 0, CEDB_AUTOINCREMENT,
                          &itemWindowState.notifyRequests[tag - 1]);
}

void reportCategoriesProblem(HWND window) {
  WCHAR text[80];
  formatText(text, kCategoriesProblemFormat, static_cast<int>(GetLastError()));
  MessageBoxW(window, text, kCategoriesProblemCaption, MB_YESNO);
}

// False when the information of an enumerated database cannot be read: start-up ends there.
bool openCategoriesDatabase(HWND window, CEOID* categoriesOid) {
  CategoriesDatabase found;
  CategoriesSearch search = findCategoriesDatabase(&found);
  if (search == CategoriesSearch::kFailed) return false;
  if (search == CategoriesSearch::kFound)
    itemWindowState.categoriesDatabase.reset(openDatabase(found.oid, found.name, kCategoriesTag));
  if (itemWindowState.categoriesDatabase.get() == INVALID_HANDLE_VALUE) reportCategoriesProblem(window);
  *categoriesOid = found.oid;  // 0 when none was found
  return true;
}

void loadAll() {
  itemStore.setNumDays(todaySettings.numOfDays);
  itemStore.clearAll();
  itemStore.loadDays(itemStore.numDays());
  readCategories(itemStore, itemWindowState.categoriesOid, itemWindowState.categoriesDatabase.get());
}

}  // namespace

void applyHeaderFontSize() {
  LONG height = kHeaderFontHeight;  // kept for a value outside 0..3
  fontHeightForTextSize(todaySettings.textSize, &height);
  itemWindowState.headerFont.lfHeight = height;
}

LRESULT onCreate(HWND window, UINT, WPARAM, LPARAM) {
  ItemWindowState& state = itemWindowState;
  if (FAILED(CoInitializeEx(NULL, COINIT_MULTITHREADED))) return 0;
  state.comInitialized = true;
  {
    WindowDC windowDC(window);
    state.backBuffer.create(windowDC.get(), kBackBufferWidth, kBackBufferHeight);
    state.headerArt.load(windowDC.get(), state.moduleInstance);
  }
  state.appointmentMenu.reset(loadMenu(IDM_APPOINTMENT_MENU));
  state.emptyAreaMenu.reset(loadMenu(IDM_EMPTY_AREA_MENU));
  state.taskMenu.reset(loadMenu(IDM_TASK_MENU));
  state.contactMenu.reset(loadMenu(IDM_CONTACT_MENU));
  state.taskSortMenu.reset(loadMenu(IDM_TASK_SORT_MENU));
  state.categoryMenu.reset(loadMenu(IDM_CATEGORY_MENU));
  fillHeaderFont(state.headerFont);
  fillNotifyRequests(window);
  state.appointmentsDatabase.reset(openDatabase(0, L"Appointments Database", kAppointmentsTag));
  state.tasksDatabase.reset(openDatabase(0, L"Tasks Database", kTasksTag));
  state.contactsDatabase.reset(openDatabase(0, L"Contacts Database", kContactsTag));
  CEOID categoriesOid = 0;
  if (!openCategoriesDatabase(window, &categoriesOid)) return 0;
  todaySettings.reload();
  state.categoriesOid = categoriesOid;
  loadAll();
  rebuildCategoryMenu(window, state.categoryMenu.get());
  applyHeaderFontSize();
  redrawCalendarView(window);
  redrawSpecialEventsView(window);
  redrawTasksView(window);
  state.heightReportPending = 1;
  return 0;
}

LRESULT onDestroy(HWND, UINT, WPARAM, LPARAM) {
  ItemWindowState& state = itemWindowState;
  state.headerArt.release();
  state.backBuffer.release();
  state.appointmentMenu.reset();
  state.taskMenu.reset();
  state.emptyAreaMenu.reset();
  state.contactMenu.reset();
  state.taskSortMenu.reset();
  state.categoryMenu.reset();
  state.appointmentsDatabase.reset();
  state.tasksDatabase.reset();
  state.contactsDatabase.reset();
  state.categoriesDatabase.reset();
  // Only a successful initialisation is balanced: an unmatched CoUninitialize would undo another's.
  if (state.comInitialized) CoUninitialize();
  state.comInitialized = false;
  return 0;
}
