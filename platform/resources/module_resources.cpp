// Reads a module's embedded resources on first use; a malformed blob is reported once and then absent.
#include "resources/module_resources.h"

#include <cstdio>

#include "kernel/modules.h"
#include "winbase.h"
#include "winerror.h"

namespace resources {

namespace {

ResourceCache::Slot* slotOf(HMODULE module) {
  // NULL and the main module's own handle share one entry.
  if (module == nullptr) module = GetModuleHandleW(nullptr);
  std::span<const uint8_t> blob = device::moduleResources(module);
  auto& cache = device::current().component<ResourceCache>();
  auto key = reinterpret_cast<uintptr_t>(module);
  auto it = cache.modules.find(key);
  // A handle whose module was unloaded and loaded again brings other bytes: parse those.
  if (it != cache.modules.end() && it->second.blob.data() == blob.data() && it->second.blob.size() == blob.size())
    return &it->second;
  ResourceCache::Slot slot;
  slot.blob = blob;
  auto parsed = std::make_unique<ModuleResources>();
  parsed->blob = blob;
  if (ResourceFile::parse(blob, &parsed->file, &slot.error)) {
    slot.resources = std::move(parsed);
  } else {
    std::fprintf(stderr, "norvane: resources of module %p refused: %s\n", static_cast<void*>(module),
                 slot.error.c_str());
  }
  auto& stored = cache.modules[key];
  stored = std::move(slot);
  return &stored;
}

}  // namespace

ModuleResources* resourcesOf(HMODULE module) {
  ResourceCache::Slot* slot = slotOf(module);
  if (!slot->resources) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  if (slot->resources->file.entries().empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return slot->resources.get();
}

std::string resourceError(HMODULE module) { return slotOf(module)->error; }

const ResourceEntry* findEntry(HMODULE module, const ResourceId& type, const ResourceId& name) {
  ModuleResources* resources = resourcesOf(module);
  if (!resources) return nullptr;
  if (const ResourceEntry* entry = resources->file.find(type, name)) return entry;
  SetLastError(resources->file.hasType(type) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

std::optional<std::span<const uint8_t>> findResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  auto typeId = resourceIdFromArgument(type);
  auto nameId = resourceIdFromArgument(name);
  if (!typeId || !nameId) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  const ResourceEntry* entry = findEntry(module, *typeId, *nameId);
  if (!entry) return std::nullopt;
  return entry->data;
}

}  // namespace resources
