// What one item window owns from WM_CREATE to WM_DESTROY: COM, the watched databases, menus and bitmaps.
#pragma once
#include <windows.h>
#include <objbase.h>
#include <unique_handle.h>
#include <windbase.h>

#include "render/header_art.h"

// COM on the Today screen's thread. Only a successful initialisation is balanced: an unmatched
// CoUninitialize would undo another's.
class ComApartment {
 public:
  ComApartment() = default;
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (initialized_) CoUninitialize();
  }
  bool initialize() {
    initialized_ = SUCCEEDED(CoInitializeEx(NULL, COINIT_MULTITHREADED));
    return initialized_;
  }

 private:
  bool initialized_ = false;
};

// Notification tags of the four watched databases (dwParam of their requests and notifications).
enum NotificationTag : DWORD {
  kAppointmentsTag = 1,
  kTasksTag = 2,
  kContactsTag = 3,
  kCategoriesTag = 4,
};

// The members are declared in the reverse of the tear-down order, so destroying the object IS tear-down:
// the header bitmaps, the back buffer, the menus 118, 119, 120, 141, 164, 166, the databases (appointments,
// tasks, contacts, categories), then COM.
struct ItemWindowResources {
  ComApartment com;
  // Indexed by tag - 1; they outlive the databases opened with them.
  CENOTIFYREQUEST notifyRequests[4] = {};
  CEOID categoriesOid = 0;
  UniqueDatabase categoriesDatabase;
  UniqueDatabase contactsDatabase;
  UniqueDatabase tasksDatabase;
  UniqueDatabase appointmentsDatabase;
  UniqueMenu categoryMenu;
  UniqueMenu taskSortMenu;
  UniqueMenu contactMenu;
  UniqueMenu emptyAreaMenu;
  UniqueMenu taskMenu;
  UniqueMenu appointmentMenu;
  BitmapDC backBuffer;
  HeaderArt headerArt;
};

// The resources start-up made for WINDOW; nullptr before WM_CREATE and after WM_DESTROY.
inline ItemWindowResources* resourcesOf(HWND window) {
  return reinterpret_cast<ItemWindowResources*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// One of WINDOW's menus (&ItemWindowResources::taskMenu); nullptr when the window has none.
inline HMENU windowMenu(HWND window, UniqueMenu ItemWindowResources::*menu) {
  const ItemWindowResources* resources = resourcesOf(window);
  return resources ? (resources->*menu).get() : nullptr;
}
