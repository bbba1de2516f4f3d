// Resource ids from API arguments and their case-insensitive comparison; the bounded reader's strings.
#include "resources/resource_id.h"

#include <string>

#include "kernel/wide_text.h"
#include "resources/byte_reader.h"

namespace resources {

bool ResourceId::matches(const ResourceId& other) const {
  if (kind != other.kind) return false;
  if (kind == Kind::Ordinal) return ordinal == other.ordinal;
  if (kind == Kind::Name) return device::equalsIgnoreCase(name, other.name);
  return true;
}

std::optional<ResourceId> resourceIdFromArgument(LPCWSTR argument) {
  if (argument == nullptr) return std::nullopt;
  if (IS_INTRESOURCE(argument)) return ResourceId::fromOrdinal(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(argument)));
  std::wstring text(argument);
  if (!text.empty() && text[0] == L'#') {
    // "#123" names the ordinal 123, as the resource functions document for decimal strings.
    // A "#" not followed by a decimal number up to 65535 stays an ordinary name.
    unsigned long value = 0;
    bool decimal = text.size() > 1 && text.size() <= 6;
    for (size_t i = 1; decimal && i < text.size(); ++i) {
      decimal = text[i] >= L'0' && text[i] <= L'9';
      value = value * 10 + static_cast<unsigned long>(text[i] - L'0');
    }
    if (decimal && value <= 0xFFFF) return ResourceId::fromOrdinal(static_cast<uint16_t>(value));
  }
  return ResourceId::fromName(std::move(text));
}

std::wstring ByteReader::utf16String() {
  std::u16string units;
  for (;;) {
    uint16_t unit = u16();
    if (!ok() || unit == 0) break;
    units.push_back(static_cast<char16_t>(unit));
  }
  return device::fromUtf16(units);
}

ResourceId ByteReader::nameOrOrdinal() {
  size_t start = offset_;
  uint16_t first = u16();
  if (!ok()) return {};
  if (first == 0xFFFF) return ResourceId::fromOrdinal(u16());
  offset_ = start;
  return ResourceId::fromName(utf16String());
}

ResourceId ByteReader::optionalNameOrOrdinal() {
  size_t start = offset_;
  uint16_t first = u16();
  if (!ok() || first == 0) return ResourceId::none();
  if (first == 0xFFFF) return ResourceId::fromOrdinal(u16());
  offset_ = start;
  return ResourceId::fromName(utf16String());
}

}  // namespace resources
