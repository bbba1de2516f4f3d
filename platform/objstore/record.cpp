// Record properties and their binary form: identifier, then the value by type, little-endian.
#include "objstore/record.h"

#include <algorithm>
#include <cstring>

#include "kernel/wide_text.h"

namespace objstore {

bool isKnownType(WORD type) {
  switch (type) {
    case CEVT_I2: case CEVT_UI2: case CEVT_I4: case CEVT_UI4: case CEVT_BOOL: case CEVT_FILETIME:
    case CEVT_R8: case CEVT_LPWSTR: case CEVT_BLOB:
      return true;
    default:
      return false;
  }
}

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

struct Reader {
  const uint8_t* at;
  const uint8_t* end;
  bool get(void* out, size_t size) {
    if (size_t(end - at) < size) return false;
    std::memcpy(out, at, size);
    at += size;
    return true;
  }
  bool get32(uint32_t* value) {
    uint8_t b[4];
    if (!get(b, 4)) return false;
    *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
  }
  bool get64(uint64_t* value) {
    uint32_t low, high;
    if (!get32(&low) || !get32(&high)) return false;
    *value = uint64_t(high) << 32 | low;
    return true;
  }
  // Steps over the property here, giving its identifier; false when the bytes end inside it.
  bool skip(CEPROPID* id) {
    uint32_t length = 8;
    if (!get32(id)) return false;
    if ((TypeFromPropID(*id) == CEVT_LPWSTR || TypeFromPropID(*id) == CEVT_BLOB) && !get32(&length)) return false;
    if (size_t(end - at) < length) return false;
    at += length;
    return true;
  }
};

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

// Reads the property at IN; false when the bytes end early or hold an unknown type.
bool readProperty(Reader& in, Property* p) {
  if (!in.get32(&p->id) || !isKnownType(p->type())) return false;
  switch (p->type()) {
    case CEVT_R8: {
      uint64_t bits;
      if (!in.get64(&bits)) return false;
      std::memcpy(&p->real, &bits, 8);
      return true;
    }
    case CEVT_LPWSTR:
    case CEVT_BLOB: {
      uint32_t length;
      if (!in.get32(&length) || size_t(in.end - in.at) < length) return false;
      if (p->type() == CEVT_LPWSTR)
        p->text = device::widen(std::string_view(reinterpret_cast<const char*>(in.at), length));
      else
        p->bytes.assign(in.at, in.at + length);
      in.at += length;
      return true;
    }
    default: {
      uint64_t value;
      if (!in.get64(&value)) return false;
      p->number = int64_t(value);
      return true;
    }
  }
}

// How many properties the bytes hold (those of a whole form), so a record is allocated once.
size_t propertyCount(const uint8_t* data, size_t size) {
  size_t count = 0;
  Reader in{data, data + size};
  for (CEPROPID id; in.at < in.end && in.skip(&id);) ++count;
  return count;
}

}  // namespace

std::optional<Record> decodeRecord(const uint8_t* data, size_t size) {
  Record record;
  record.reserve(propertyCount(data, size));
  Reader in{data, data + size};
  while (in.at < in.end) {
    Property p;
    if (!readProperty(in, &p)) return std::nullopt;
    record.push_back(std::move(p));
  }
  return record;
}

Record decodeProperties(const uint8_t* data, size_t size, std::span<const CEPROPID> wanted) {
  Record record;
  Reader in{data, data + size};
  while (in.at < in.end) {
    const uint8_t* at = in.at;
    CEPROPID id;
    if (!in.skip(&id)) break;
    if (std::find(wanted.begin(), wanted.end(), id) == wanted.end()) continue;
    in.at = at;
    Property p;
    if (!readProperty(in, &p)) break;
    record.push_back(std::move(p));
  }
  return record;
}

bool isWellFormedRecord(const uint8_t* data, size_t size) {
  Reader in{data, data + size};
  for (CEPROPID id; in.at < in.end;)
    if (!in.skip(&id) || !isKnownType(TypeFromPropID(id))) return false;
  return true;
}

bool hasRepeatedProperty(const uint8_t* data, size_t size) {
  std::vector<CEPROPID> seen;
  Reader in{data, data + size};
  for (CEPROPID id; in.at < in.end && in.skip(&id); seen.push_back(id))
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) return true;
  return false;
}

}  // namespace objstore
