// Record properties and their binary form: identifier, then the value by type, little-endian.
#include "objstore/record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kernel/wide_text.h"

namespace objstore {

const Property* findProperty(const Record& record, CEPROPID id) {
  for (const auto& p : record)
    if (p.id == id) return &p;
  return nullptr;
}

void setProperty(Record& record, Property property) {
  for (auto& p : record)
    if (p.id == property.id) {
      p = std::move(property);
      return;
    }
  record.push_back(std::move(property));
}

void removeProperty(Record& record, CEPROPID id) {
  record.erase(std::remove_if(record.begin(), record.end(), [&](const Property& p) { return p.id == id; }),
               record.end());
}

namespace {

void put(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  put(out, b, 4);
}

void put64(std::vector<uint8_t>& out, uint64_t value) {
  put32(out, uint32_t(value));
  put32(out, uint32_t(value >> 32));
}

}  // namespace

void appendEncoded(std::vector<uint8_t>& out, const Property& p) {
  put32(out, p.id);
  switch (p.type()) {
    case CEVT_R8: {
      uint64_t bits;
      std::memcpy(&bits, &p.real, 8);
      put64(out, bits);
      break;
    }
    case CEVT_LPWSTR: {
      std::string utf8 = device::narrow(p.text);
      put32(out, uint32_t(utf8.size()));
      put(out, utf8.data(), utf8.size());
      break;
    }
    case CEVT_BLOB:
      put32(out, uint32_t(p.bytes.size()));
      put(out, p.bytes.data(), p.bytes.size());
      break;
    default:
      put64(out, uint64_t(p.number));
      break;
  }
}

std::vector<uint8_t> encodeRecord(const Record& record) {
  std::vector<uint8_t> out;
  for (const auto& p : record) appendEncoded(out, p);
  return out;
}

namespace {

uint64_t little64(const uint8_t* b) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t value;
    std::memcpy(&value, b, 8);  // one load: every query reads each appointment's times
    return value;
  }
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | b[i];
  return value;
}

}  // namespace

double EncodedProperty::real() const {
  uint64_t bits = little64(data);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

int64_t EncodedProperty::number() const { return int64_t(little64(data)); }

Property decodeProperty(const EncodedProperty& encoded) {
  Property p;
  p.id = encoded.id;
  switch (encoded.type()) {
    case CEVT_R8: p.real = encoded.real(); break;
    case CEVT_LPWSTR: p.text = device::widen(encoded.utf8()); break;
    case CEVT_BLOB: p.bytes.assign(encoded.data, encoded.data + encoded.size); break;
    default: p.number = encoded.number(); break;
  }
  return p;
}

namespace {

// How many properties the bytes hold (those of a whole form), so a record is allocated once.
size_t propertyCount(const uint8_t* data, size_t size) {
  size_t count = 0;
  const uint8_t* at = data;
  EncodedProperty p;
  while (at < data + size && nextEncodedProperty(at, data + size, &p)) ++count;
  return count;
}

}  // namespace

std::optional<Record> decodeRecord(const uint8_t* data, size_t size) {
  Record record;
  record.reserve(propertyCount(data, size));
  const uint8_t* at = data;
  EncodedProperty p;
  while (at < data + size) {
    if (!nextEncodedProperty(at, data + size, &p)) return std::nullopt;
    record.push_back(decodeProperty(p));
  }
  return record;
}

Record decodeProperties(const uint8_t* data, size_t size, std::span<const CEPROPID> wanted) {
  Record record;
  const uint8_t* at = data;
  EncodedProperty p;
  while (at < data + size && nextEncodedProperty(at, data + size, &p))
    if (std::find(wanted.begin(), wanted.end(), p.id) != wanted.end()) record.push_back(decodeProperty(p));
  return record;
}

std::optional<EncodedProperty> findEncodedProperty(const uint8_t* data, size_t size, CEPROPID id) {
  const uint8_t* at = data;
  EncodedProperty p;
  while (at < data + size) {
    if (!nextEncodedProperty(at, data + size, &p)) return std::nullopt;
    if (p.id == id) return p;
  }
  return std::nullopt;
}

std::optional<PropertyIndex> indexProperties(const uint8_t* data, size_t size) {
  PropertyIndex index;
  uint64_t bits = 0;
  size_t indexed = 0, properties = 0;
  const uint8_t* at = data;
  const uint8_t* const end = data + size;
  EncodedProperty p;
  while (at < end) {
    // Starts only grow: once one is past the index's reach, so are the rest.
    const size_t start = static_cast<size_t>(at - data);
    if (!nextEncodedProperty(at, end, &p)) return std::nullopt;
    bits |= propertyBit(p.id);
    if (indexed < PropertyIndex::kStarts && start <= UINT16_MAX) index.starts[indexed++] = static_cast<uint16_t>(start);
    ++properties;
  }
  index.bits = bits;
  index.count = static_cast<uint8_t>(indexed);
  index.whole = indexed == properties;
  return index;
}

bool isWellFormedRecord(const uint8_t* data, size_t size) { return indexProperties(data, size).has_value(); }

bool hasRepeatedProperty(const uint8_t* data, size_t size) {
  std::vector<CEPROPID> seen;
  const uint8_t* at = data;
  EncodedProperty p;
  while (at < data + size && nextEncodedProperty(at, data + size, &p)) {
    if (std::find(seen.begin(), seen.end(), p.id) != seen.end()) return true;
    seen.push_back(p.id);
  }
  return false;
}

}  // namespace objstore
