// Reads the entries of a .res file, refusing any malformed one instead of reading past its end.
#include "resources/resource_file.h"

#include "resources/byte_reader.h"

namespace resources {

namespace {

constexpr size_t kFixedHeaderPart = 8;    // DataSize, HeaderSize
constexpr size_t kTrailingHeaderPart = 16;  // DataVersion, MemoryFlags, LanguageId, Version, Characteristics

bool fail(std::string* error, size_t offset, const char* reason) {
  if (error) *error = "resource entry at offset " + std::to_string(offset) + ": " + reason;
  return false;
}

}  // namespace

bool ResourceFile::parse(std::span<const uint8_t> bytes, ResourceFile* file, std::string* error) {
  file->entries_.clear();
  size_t offset = 0;
  bool first = true;
  while (offset < bytes.size()) {
    if (bytes.size() - offset < kFixedHeaderPart + kTrailingHeaderPart)
      return fail(error, offset, "truncated header");
    ByteReader reader(bytes, offset);
    uint32_t dataSize = reader.u32();
    uint32_t headerSize = reader.u32();
    if (headerSize % 4 != 0 || headerSize < kFixedHeaderPart + kTrailingHeaderPart + 8)
      return fail(error, offset, "bad header size");
    if (headerSize > bytes.size() - offset) return fail(error, offset, "header past the end");
    // The name fields and the fixed tail must fit in the header the entry declares.
    ByteReader header(bytes.first(offset + headerSize), offset + kFixedHeaderPart);
    ResourceEntry entry;
    entry.type = header.nameOrOrdinal();
    entry.name = header.nameOrOrdinal();
    header.align(4);
    entry.dataVersion = header.u32();
    entry.memoryFlags = header.u16();
    entry.language = header.u16();
    entry.version = header.u32();
    entry.characteristics = header.u32();
    if (!header.ok()) return fail(error, offset, "name fields overrun the header");
    size_t dataStart = offset + headerSize;
    if (dataSize > bytes.size() - dataStart) return fail(error, offset, "data past the end");
    entry.data = bytes.subspan(dataStart, dataSize);
    size_t next = dataStart + dataSize;
    next += (4 - next % 4) % 4;
    if (next > bytes.size()) {
      // The final entry's padding may be missing; anything else there is not a resource.
      next = bytes.size();
    }
    // The leading empty entry marks the file as 32-bit; it is not a resource.
    bool marker = first && dataSize == 0 && entry.type.isOrdinal() && entry.type.ordinal == 0 &&
                  entry.name.isOrdinal() && entry.name.ordinal == 0;
    if (first && !marker) return fail(error, offset, "no leading empty entry (not a 32-bit resource file)");
    if (!marker) file->entries_.push_back(std::move(entry));
    first = false;
    offset = next;
  }
  return true;
}

bool ResourceFile::hasType(const ResourceId& type) const {
  for (const auto& entry : entries_)
    if (entry.type.matches(type)) return true;
  return false;
}

const ResourceEntry* ResourceFile::find(const ResourceId& type, const ResourceId& name) const {
  for (const auto& entry : entries_)
    if (entry.type.matches(type) && entry.name.matches(name)) return &entry;
  return nullptr;
}

}  // namespace resources
