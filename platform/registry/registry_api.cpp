// The Reg* functions of the device: argument checks and documented results over the registry store.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/api_boundary.h"
#include "kernel/wide_text.h"
#include "registry/registry_store.h"
#include "winbase.h"
#include "winerror.h"
#include "winreg.h"

namespace {

using registry::Key;
using registry::kMaxNameLength;
using registry::store;

// Reg* functions report through their result; the last error carries the same code for callers that look.
LONG result(LONG status) {
  if (status != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(status));
  return status;
}

std::wstring_view valueName(LPCWSTR name) { return name ? std::wstring_view(name) : std::wstring_view(); }

// Splits a subkey path into names. A trailing backslash is tolerated; leading or doubled ones, names over
// 255 characters and control characters (the device allows printable characters only) are refused.
LONG splitPath(std::wstring_view path, std::vector<std::wstring_view>* names) {
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    std::wstring_view name = path.substr(start, end - start);
    if (name.empty() || name.size() > kMaxNameLength) return ERROR_INVALID_PARAMETER;
    for (wchar_t c : name)
      if (static_cast<uint32_t>(c) < 0x20) return ERROR_INVALID_PARAMETER;
    names->push_back(name);
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

// The existing key at PATH below BASE, or nullptr.
Key* findPath(Key* base, const std::vector<std::wstring_view>& names) {
  for (auto name : names) {
    base = base->findChild(name);
    if (!base) return nullptr;
  }
  return base;
}

bool fits(DWORD capacity, size_t needed) { return needed <= capacity; }

// An enumerated name into the caller's buffer of *COUNT characters (the terminator included); on success
// *COUNT is the length without it. Too small a buffer is ERROR_MORE_DATA with the buffer and *COUNT untouched.
LONG copyName(const std::wstring& name, LPWSTR buffer, LPDWORD count) {
  if (!fits(*count, name.size() + 1)) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *count = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The key behind HKEY once the registry is in step with its file; nullptr with the reason in STATUS.
Key* currentKey(registry::Store& registry, HKEY hKey, LONG* status) {
  *status = registry.refresh();
  if (*status != ERROR_SUCCESS) return nullptr;
  return registry.resolve(hKey, status);
}

// Copies VALUE's data out as the query calls do: its size always, the bytes when the buffer holds them.
LONG copyValueData(const registry::Value& value, LPBYTE data, LPDWORD dataSize) {
  if (!dataSize) return ERROR_SUCCESS;
  size_t size = value.data.size();
  if (data) {
    if (!fits(*dataSize, size)) {
      *dataSize = static_cast<DWORD>(size);
      return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(data, value.data.data(), size);
  }
  *dataSize = static_cast<DWORD>(size);
  return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM /*samDesired: ignored on the device*/,
                          PHKEY phkResult) {
  return result(device::guardedStatus([&]() -> LONG {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (ulOptions != 0) return ERROR_INVALID_PARAMETER;
    std::vector<std::wstring_view> names;
    if (LONG status = splitPath(valueName(lpSubKey), &names)) return status;
    auto& registry = store();
    LONG status = ERROR_SUCCESS;
    Key* base = currentKey(registry, hKey, &status);
    if (!base) return status;
    Key* key = findPath(base, names);
    if (!key) return ERROR_FILE_NOT_FOUND;
    *phkResult = registry.open(*key);
    return ERROR_SUCCESS;
  }));
}

LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR /*lpClass: keys keep no class*/,
                            DWORD /*dwOptions: ignored on the device*/, REGSAM /*samDesired*/,
                            struct _SECURITY_ATTRIBUTES* /*lpSecurityAttributes: ignored on the device*/,
                            PHKEY phkResult, LPDWORD lpdwDisposition) {
  return result(device::guardedStatus([&]() -> LONG {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (!lpSubKey || Reserved != 0) return ERROR_INVALID_PARAMETER;
    std::vector<std::wstring_view> names;
    if (LONG status = splitPath(lpSubKey, &names)) return status;
    auto& registry = store();
    Key* key = nullptr;
    bool createdAny = false;
    LONG status = registry.update([&](bool* changed) -> LONG {
      LONG error = ERROR_SUCCESS;
      key = registry.resolve(hKey, &error);
      if (!key) return error;
      // A key deeper than the registry's limit is refused before any part of its path is made.
      if (key->depth() + names.size() > registry::kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
      for (auto name : names) {
        bool created = false;
        key = &key->child(name, &created);
        createdAny = createdAny || created;
      }
      *changed = createdAny;
      return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    *phkResult = registry.open(*key);
    if (lpdwDisposition) *lpdwDisposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }));
}

LONG WINAPI RegCloseKey(HKEY hKey) {
  return result(device::guardedStatus([&]() -> LONG {
    if (store().close(hKey)) return ERROR_SUCCESS;
    // Closing a predefined key does nothing and succeeds.
    bool predefined = hKey == HKEY_LOCAL_MACHINE || hKey == HKEY_CURRENT_USER || hKey == HKEY_CLASSES_ROOT ||
                      hKey == HKEY_USERS;
    return predefined ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  }));
}

LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
  return result(device::guardedStatus([&]() -> LONG {
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    LONG status = ERROR_SUCCESS;
    Key* key = currentKey(store(), hKey, &status);
    if (!key) return status;
    const registry::Value* value = key->findValue(valueName(lpValueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->type;
    return copyValueData(*value, lpData, lpcbData);
  }));
}

LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData) {
  return result(device::guardedStatus([&]() -> LONG {
    std::wstring_view name = valueName(lpValueName);
    if (Reserved != 0 || (!lpData && cbData != 0) || name.size() > kMaxNameLength) return ERROR_INVALID_PARAMETER;
    std::vector<uint8_t> data(lpData, lpData + (lpData ? cbData : 0));
    auto& registry = store();
    return registry.update([&](bool* changed) -> LONG {
      LONG status = ERROR_SUCCESS;
      Key* key = registry.resolve(hKey, &status);
      if (!key) return status;
      key->setValue(name, dwType, std::move(data));
      *changed = true;
      return ERROR_SUCCESS;
    });
  }));
}

LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return result(device::guardedStatus([&]() -> LONG {
    auto& registry = store();
    return registry.update([&](bool* changed) -> LONG {
      LONG status = ERROR_SUCCESS;
      Key* key = registry.resolve(hKey, &status);
      if (!key) return status;
      if (!key->removeValue(valueName(lpValueName))) return ERROR_FILE_NOT_FOUND;
      *changed = true;
      return ERROR_SUCCESS;
    });
  }));
}

// Deletes the key with all its subkeys, as the device does. Handles still open on them stay valid to close
// and answer ERROR_KEY_DELETED to everything else.
LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  return result(device::guardedStatus([&]() -> LONG {
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    std::vector<std::wstring_view> names;
    if (LONG status = splitPath(lpSubKey, &names)) return status;
    if (names.empty()) return ERROR_INVALID_PARAMETER;
    auto& registry = store();
    return registry.update([&](bool* changed) -> LONG {
      LONG status = ERROR_SUCCESS;
      Key* base = registry.resolve(hKey, &status);
      if (!base) return status;
      Key* parent = findPath(base, {names.begin(), names.end() - 1});
      Key* doomed = parent ? parent->findChild(names.back()) : nullptr;
      if (!doomed) return ERROR_FILE_NOT_FOUND;
      registry.orphanHandlesWithin(*doomed);
      parent->removeChild(names.back());
      *changed = true;
      return ERROR_SUCCESS;
    });
  }));
}

LONG WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                          LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  return result(device::guardedStatus([&]() -> LONG {
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    LONG status = ERROR_SUCCESS;
    Key* key = currentKey(store(), hKey, &status);
    if (!key) return status;
    if (dwIndex >= key->values().size()) return ERROR_NO_MORE_ITEMS;
    const registry::Value& value = key->values()[dwIndex];
    // Too small a name buffer leaves every output untouched.
    if (LONG copied = copyName(value.name, lpValueName, lpcchValueName); copied != ERROR_SUCCESS) return copied;
    if (lpType) *lpType = value.type;
    return copyValueData(value, lpData, lpcbData);
  }));
}

LONG WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  return result(device::guardedStatus([&]() -> LONG {
    if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
    LONG status = ERROR_SUCCESS;
    Key* key = currentKey(store(), hKey, &status);
    if (!key) return status;
    if (dwIndex >= key->children().size()) return ERROR_NO_MORE_ITEMS;
    const Key& child = *key->children()[dwIndex];
    if (LONG copied = copyName(child.name(), lpName, lpcchName); copied != ERROR_SUCCESS) return copied;
    // Keys keep no class and no write time: the class is empty and the time zero.
    if (lpClass) {
      if (*lpcchClass < 1) return ERROR_MORE_DATA;
      lpClass[0] = L'\0';
      *lpcchClass = 0;
    } else if (lpcchClass) {
      *lpcchClass = 0;
    }
    if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  }));
}

}  // extern "C"
