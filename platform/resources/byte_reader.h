// Bounds-checked little-endian reading of resource data (templates, tables, DIBs).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "resources/resource_id.h"

namespace resources {

// Every read past the end fails the reader for good; callers check ok() once after a group of reads.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes, size_t offset = 0) : bytes_(bytes), offset_(offset) {
    if (offset_ > bytes_.size()) failed_ = true;
  }

  bool ok() const { return !failed_; }
  size_t offset() const { return offset_; }
  size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }
  bool atEnd() const { return failed_ || offset_ == bytes_.size(); }

  uint8_t u8() { return static_cast<uint8_t>(read(1)); }
  uint16_t u16() { return static_cast<uint16_t>(read(2)); }
  uint32_t u32() { return static_cast<uint32_t>(read(4)); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }

  void skip(size_t count) {
    if (failed_ || count > remaining()) failed_ = true;
    else offset_ += count;
  }
  // Moves to the next multiple of ALIGN counted from the start of the bytes.
  void align(size_t alignment) {
    size_t padding = (alignment - offset_ % alignment) % alignment;
    if (failed_ || padding > remaining()) failed_ = true;
    else offset_ += padding;
  }
  std::span<const uint8_t> take(size_t count) {
    if (failed_ || count > remaining()) {
      failed_ = true;
      return {};
    }
    auto part = bytes_.subspan(offset_, count);
    offset_ += count;
    return part;
  }

  // A terminated UTF-16 string, converted to the host's wchar_t.
  std::wstring utf16String();
  // A name or ordinal field: 0xFFFF then a WORD ordinal, or a terminated UTF-16 string.
  ResourceId nameOrOrdinal();
  // The template form: 0x0000 alone is "none", 0xFFFF then an ordinal, or a string.
  ResourceId optionalNameOrOrdinal();

 private:
  uint32_t read(size_t size) {
    if (failed_ || size > remaining()) {
      failed_ = true;
      return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += size;
    return value;
  }

  std::span<const uint8_t> bytes_;
  size_t offset_;
  bool failed_ = false;
};

}  // namespace resources
