// The resources of each loaded module, parsed once on first use and kept per module handle.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "kernel/device.h"
#include "resources/resource_file.h"
#include "resources/string_copies.h"
#include "windef.h"

namespace resources {

struct ModuleResources {
  std::span<const uint8_t> blob;  // the module's embedded .res bytes, owned by the module
  ResourceFile file;
  // The copies LoadStringW's pointer forms hand out, kept for the module's life.
  StringCopies stringCopies;
};

// Per device: the parsed resources of every module asked about, by handle value.
struct ResourceCache : device::Component {
  struct Slot {
    std::span<const uint8_t> blob;
    std::unique_ptr<ModuleResources> resources;  // null when the blob is malformed
    std::string error;
  };
  std::unordered_map<uintptr_t, Slot> modules;
};

// The resources of MODULE (null: the main program). Null with the last error set when it has none
// (ERROR_RESOURCE_DATA_NOT_FOUND) or its resources are malformed (ERROR_BAD_FORMAT).
ModuleResources* resourcesOf(HMODULE module);

// Why MODULE's resources were refused; empty when they parsed (or were never read).
std::string resourceError(HMODULE module);

// The entry of TYPE and NAME in MODULE. Null with the documented last error: as resourcesOf, then
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
const ResourceEntry* findEntry(HMODULE module, const ResourceId& type, const ResourceId& name);

// The bytes of a resource named by API arguments (LPCWSTR name and type); nothing, with the last error set,
// when it is absent.
std::optional<std::span<const uint8_t>> findResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type);

}  // namespace resources
