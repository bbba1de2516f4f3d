// A record of a property database: typed properties, and their compact binary form in the SQLite file.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "windbase.h"

namespace objstore {

// One property; which member holds the value follows the type in the identifier's low word.
struct Property {
  CEPROPID id = 0;
  int64_t number = 0;  // CEVT_I2, CEVT_UI2, CEVT_I4, CEVT_UI4, CEVT_BOOL, CEVT_FILETIME (100 ns ticks)
  double real = 0;     // CEVT_R8
  std::wstring text;   // CEVT_LPWSTR
  std::vector<uint8_t> bytes;  // CEVT_BLOB

  WORD type() const { return TypeFromPropID(id); }
  bool operator==(const Property&) const = default;
};

using Record = std::vector<Property>;

inline bool isKnownType(WORD type) {
  switch (type) {
    case CEVT_I2: case CEVT_UI2: case CEVT_I4: case CEVT_UI4: case CEVT_BOOL: case CEVT_FILETIME:
    case CEVT_R8: case CEVT_LPWSTR: case CEVT_BLOB:
      return true;
    default:
      return false;
  }
}
const Property* findProperty(const Record& record, CEPROPID id);
// Replaces the property of the same identifier, or appends it.
void setProperty(Record& record, Property property);
void removeProperty(Record& record, CEPROPID id);

std::vector<uint8_t> encodeRecord(const Record& record);
// Appends one property in its stored form: a record's form is its properties' forms one after another.
void appendEncoded(std::vector<uint8_t>& out, const Property& property);
std::optional<Record> decodeRecord(const uint8_t* data, size_t size);
// The properties of a well-formed record that WANTED lists, the others skipped unread.
Record decodeProperties(const uint8_t* data, size_t size, std::span<const CEPROPID> wanted);
// Whether decodeRecord would succeed, without building the record.
bool isWellFormedRecord(const uint8_t* data, size_t size);
// Whether a well-formed record holds two properties of one identifier.
bool hasRepeatedProperty(const uint8_t* data, size_t size);

// One property as the encoded form holds it, found without decoding the others.
// (No member initialisers: an item object keeps a table of them that it fills as it reads.)
struct EncodedProperty {
  CEPROPID id;
  const uint8_t* data;  // 8 little-endian bytes for numbers and reals; the UTF-8 text; the blob
  uint32_t size;

  WORD type() const { return TypeFromPropID(id); }
  double real() const;
  int64_t number() const;
  std::string_view utf8() const { return {reinterpret_cast<const char*>(data), size}; }
};

// How each type's value is stored: 0 not a known type, 1 eight bytes, 2 a 32-bit size and then the bytes.
inline constexpr std::array<uint8_t, 72> kValueForms = [] {
  std::array<uint8_t, 72> forms{};
  for (WORD type : {CEVT_I2, CEVT_UI2, CEVT_I4, CEVT_UI4, CEVT_BOOL, CEVT_FILETIME, CEVT_R8}) forms[type] = 1;
  forms[CEVT_LPWSTR] = forms[CEVT_BLOB] = 2;
  return forms;
}();

// The property at AT (in a record's bytes that end at END), moving AT past it; false at the end or at a fault
// of form.
inline bool nextEncodedProperty(const uint8_t*& at, const uint8_t* end, EncodedProperty* p) {
  auto get32 = [](const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; };
  // Every stored property takes at least eight bytes: its identifier, then a value of eight or a size.
  const size_t left = size_t(end - at);
  if (end < at || left < 8) return false;
  const uint32_t id = get32(at);
  const WORD type = TypeFromPropID(id);
  const uint8_t form = type < kValueForms.size() ? kValueForms[type] : 0;
  if (form == 0) return false;
  const bool sized = form == 2;
  const uint32_t size = sized ? get32(at + 4) : 8;
  const size_t header = sized ? 8 : 4;
  if (left - header < size) return false;
  p->id = id;
  p->data = at + header;
  p->size = size;
  at += header + size;
  return true;
}

// A bit for a property's number modulo 64.
inline uint64_t propertyBit(CEPROPID id) { return uint64_t(1) << ((id >> 16) & 63); }

// Where a well-formed record's first properties start, and every property's bit: a reader goes straight to a
// property, where a walk takes each size before it in turn, and knows most missing ones at once.
struct PropertyIndex {
  static constexpr size_t kStarts = 7;
  uint64_t bits = 0;
  uint16_t starts[kStarts] = {};  // offsets of the first COUNT properties, in record order
  uint8_t count = 0;
  bool whole = true;  // the starts cover every property
};
// DATA's index when it is well formed, nullopt otherwise. A property starting past 64 KB or after the first
// kStarts has no start (WHOLE is then false).
std::optional<PropertyIndex> indexProperties(const uint8_t* data, size_t size);

// The first property ID of well-formed DATA, or nullopt.
std::optional<EncodedProperty> findEncodedProperty(const uint8_t* data, size_t size, CEPROPID id);
Property decodeProperty(const EncodedProperty& encoded);

inline Property textProperty(CEPROPID id, std::wstring text) {
  Property p;
  p.id = id;
  p.text = std::move(text);
  return p;
}
inline Property numberProperty(CEPROPID id, int64_t number) {
  Property p;
  p.id = id;
  p.number = number;
  return p;
}
inline Property realProperty(CEPROPID id, double real) {
  Property p;
  p.id = id;
  p.real = real;
  return p;
}

}  // namespace objstore
