// The items registered for the Today screen, as its registry key lists them.
#pragma once
#include <string>
#include <vector>

#include "windows.h"

namespace today {

struct RegisteredItem {
  std::wstring name;
  std::wstring dll;  // the module's device path
  bool enabled = false;
  DWORD order = 0;
  DWORD type = 0;
  bool options = false;
  DWORD flags = 0;
};

// Every item under the items key, in display order: by "Order", then by name.
std::vector<RegisteredItem> readRegisteredItems();

}  // namespace today
