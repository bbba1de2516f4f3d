// A record of a property database: typed properties, and their compact binary form in the SQLite file.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

bool isKnownType(WORD type);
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
