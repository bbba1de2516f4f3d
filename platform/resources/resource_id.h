// A resource type or name as the API passes it: an ordinal (MAKEINTRESOURCE) or a string.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "windef.h"

namespace resources {

struct ResourceId {
  enum class Kind { None, Ordinal, Name };
  Kind kind = Kind::None;
  uint16_t ordinal = 0;
  std::wstring name;  // as stored; compared case-insensitively

  static ResourceId none() { return {}; }
  static ResourceId fromOrdinal(uint16_t value) { return {Kind::Ordinal, value, {}}; }
  static ResourceId fromName(std::wstring value) { return {Kind::Name, 0, std::move(value)}; }

  bool isNone() const { return kind == Kind::None; }
  bool isOrdinal() const { return kind == Kind::Ordinal; }
  bool isName() const { return kind == Kind::Name; }
  bool matches(const ResourceId& other) const;
};

// The id an API argument names: MAKEINTRESOURCE values, "#123" as the ordinal 123, other strings by name.
// Nothing for a null pointer.
std::optional<ResourceId> resourceIdFromArgument(LPCWSTR argument);

}  // namespace resources
