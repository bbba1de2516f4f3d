// Reading the items registered for the Today screen from HKLM\Software\Microsoft\today\items.
#include "today/item_registry.h"

#include <algorithm>

#include "kernel/wide_text.h"
#include "today/today_screen.h"
#include "unique_handle.h"

namespace today {
namespace {

DWORD readDword(HKEY key, const wchar_t* name, DWORD fallback) {
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return fallback;
  return value;
}

std::wstring readText(HKEY key, const wchar_t* name) {
  WCHAR text[MAX_PATH] = {};
  DWORD size = sizeof text - sizeof(WCHAR), type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return {};
  return std::wstring(text);
}

}  // namespace

std::vector<RegisteredItem> readRegisteredItems() {
  std::vector<RegisteredItem> items;
  UniqueKey root;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemsKey, 0, 0, root.put()) != ERROR_SUCCESS) return items;
  for (DWORD index = 0;; ++index) {
    WCHAR name[MAX_PATH];
    DWORD length = MAX_PATH;
    LONG result = RegEnumKeyExW(root.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    UniqueKey key;
    if (RegOpenKeyExW(root.get(), name, 0, 0, key.put()) != ERROR_SUCCESS) continue;
    RegisteredItem item;
    item.name = name;
    item.dll = readText(key.get(), L"DLL");
    item.enabled = readDword(key.get(), L"Enabled", 0) != 0;
    item.order = readDword(key.get(), L"Order", 0);
    item.type = readDword(key.get(), L"Type", 0);
    item.options = readDword(key.get(), L"Options", 0) != 0;
    item.flags = readDword(key.get(), L"Flags", 0);
    items.push_back(std::move(item));
  }
  std::stable_sort(items.begin(), items.end(), [](const RegisteredItem& a, const RegisteredItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return device::foldCase(a.name) < device::foldCase(b.name);
  });
  return items;
}

}  // namespace today
