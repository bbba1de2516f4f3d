// FindResourceW, LoadResource, LockResource and SizeofResource over the module resource cache.
#include "kernel/api_boundary.h"
#include "kernel/handle_table.h"
#include "resources/module_resources.h"
#include "winbase.h"
#include "winerror.h"

namespace {

using resources::ModuleResources;
using resources::ResourceEntry;

// An HRSRC names an entry of its module's resources by position, in the handle range of resources.
constexpr uintptr_t kResourceHandleBase = static_cast<uintptr_t>(device::HandleSpace::Resource) << 24;
constexpr uintptr_t kResourceIndexMask = 0x3FFFFF;

HRSRC handleOf(const ModuleResources& resources, const ResourceEntry* entry) {
  return device::toHandle<HRSRC>(kResourceHandleBase | ((resources.file.indexOf(entry) + 1) << 2));
}

// The entry HANDLE names in MODULE; null with ERROR_INVALID_HANDLE (or the module's own error).
const ResourceEntry* entryOf(HMODULE module, HRSRC handle) {
  auto value = reinterpret_cast<uintptr_t>(handle);
  if ((value & ~(kResourceIndexMask << 2)) != kResourceHandleBase || (value >> 2 & kResourceIndexMask) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ModuleResources* resources = resources::resourcesOf(module);
  if (!resources) return nullptr;
  size_t index = (value >> 2 & kResourceIndexMask) - 1;
  if (index >= resources->file.entries().size()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &resources->file.entries()[index];
}

}  // namespace

extern "C" {

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return device::guarded<HRSRC>(nullptr, [&]() -> HRSRC {
    auto type = resources::resourceIdFromArgument(lpType);
    auto name = resources::resourceIdFromArgument(lpName);
    if (!type || !name) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    const ResourceEntry* entry = resources::findEntry(hModule, *type, *name);
    if (!entry) return nullptr;
    return handleOf(*resources::resourcesOf(hModule), entry);
  });
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  return device::guarded<HGLOBAL>(nullptr, [&]() -> HGLOBAL {
    const ResourceEntry* entry = entryOf(hModule, hResInfo);
    if (!entry) return nullptr;
    // The data stays where the module holds it; an empty resource still has an address.
    return const_cast<uint8_t*>(entry->data.data());
  });
}

LPVOID WINAPI LockResource(HGLOBAL hResData) {
  // Loaded resource data is already in memory: the handle is its address.
  return hResData;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  return device::guarded<DWORD>(0, [&]() -> DWORD {
    const ResourceEntry* entry = entryOf(hModule, hResInfo);
    if (!entry) return 0;
    return static_cast<DWORD>(entry->data.size());
  });
}

}  // extern "C"
