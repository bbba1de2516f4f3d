// The Today screen's state on the device and the calls between its window and its items.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kernel/device.h"
#include "today/item_registry.h"
#include "todaycmn.h"

namespace today {

inline constexpr int kDateBandHeight = 22;  // the band with today's date above the first item
// Posted to the screen: the reload runs from the screen's own queue once the asking message has been
// handled, so an item that asks from inside one of its own messages (its timer) is not destroyed under it.
inline constexpr UINT kReloadMessage = WM_USER + 500;

struct HostedItem {
  RegisteredItem registration;
  TODAYLISTITEM record{};   // its address is what the item is given with every query
  std::string absence;      // why the item shows nothing, when it does not
};

class Screen : public device::Component {
 public:
  HWND window = nullptr;
  std::vector<std::unique_ptr<HostedItem>> items;  // display order
  std::vector<HMODULE> modules;                    // one reference per item whose module loaded
  WNDPROC previousDesktop = nullptr;
  int busy = 0;               // loading or querying the items: a reload waits until they are done
  bool reloadWanted = false;  // a reload came while busy
  bool reloadPosted = false;
  SYSTEMTIME shownDay{};
};

// The open device's Today screen, or nullptr.
Screen* screen();

// Asks for one reload through the screen's queue.
void postReload(Screen& s);

// Items may run message loops of their own (a message box in their creation): while the screen walks its
// items, a reload asked for in such a loop waits for the walk to end.
class BusyScope {
 public:
  explicit BusyScope(Screen& s);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Screen& screen_;
};

// Destroys the item windows and creates them anew from the registry (waits while the screen is busy).
void loadItems(Screen& s);
// Sends each item its refresh query; lays the items out again when one answers TRUE.
void refreshItems(Screen& s);
// Destroys the item windows and releases their modules (the screen is closing).
void releaseItems(Screen& s);

}  // namespace today
