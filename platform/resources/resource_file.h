// The 32-bit resource file format (.res) as windres writes it: a list of typed, named entries.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/resource_id.h"

namespace resources {

struct ResourceEntry {
  ResourceId type;
  ResourceId name;
  uint16_t language = 0;
  uint16_t memoryFlags = 0;
  uint32_t dataVersion = 0;
  uint32_t version = 0;
  uint32_t characteristics = 0;
  std::span<const uint8_t> data;  // inside the parsed bytes
};

class ResourceFile {
 public:
  // Parses BYTES (which must outlive the result). False with the reason for a malformed file:
  // a truncated header or data, a size past the end, a header not DWORD-sized, a bad name field.
  static bool parse(std::span<const uint8_t> bytes, ResourceFile* file, std::string* error);

  const std::vector<ResourceEntry>& entries() const { return entries_; }
  bool hasType(const ResourceId& type) const;
  // The first entry of TYPE and NAME (any language), or null.
  const ResourceEntry* find(const ResourceId& type, const ResourceId& name) const;
  // Index of ENTRY in entries(), for handles that name an entry.
  size_t indexOf(const ResourceEntry* entry) const { return static_cast<size_t>(entry - entries_.data()); }

 private:
  std::vector<ResourceEntry> entries_;
};

}  // namespace resources
